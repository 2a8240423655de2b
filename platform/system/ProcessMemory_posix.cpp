#include <sys/resource.h>

#include "platform/system/ProcessMemory.h"

namespace platform {

int64_t PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace platform
