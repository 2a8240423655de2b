#pragma once

#include <cstdint>

namespace platform {

// The system's monotonic time in nanoseconds, from an arbitrary start.
int64_t MonotonicNs();

// Waits until MonotonicNs() reaches Deadline, without spinning: the frames of the game are
// paced by this, so it must neither burn a core nor wake much later than asked.
void SleepUntilNs(int64_t Deadline);

}  // namespace platform
