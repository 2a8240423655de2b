#include <emscripten/heap.h>

#include "platform/system/ProcessMemory.h"

namespace platform {

// The WebAssembly memory only grows, so its size now is the most the game has held.
int64_t PeakMemoryKiB() {
  return static_cast<int64_t>(emscripten_get_heap_size() / 1024);
}

}  // namespace platform
