#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "platform/system/ProcessMemory.h"

namespace platform {

int64_t PeakMemoryKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.PeakWorkingSetSize / 1024);
}

}  // namespace platform
