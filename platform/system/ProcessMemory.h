#pragma once

#include <cstdint>

namespace platform {

// The most memory the game has held at once, in KiB (the peak resident set on Linux, the
// peak working set on Windows).
int64_t PeakMemoryKiB();

}  // namespace platform
