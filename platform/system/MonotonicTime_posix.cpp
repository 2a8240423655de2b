#include <cerrno>
#include <ctime>

#include "platform/system/MonotonicTime.h"

namespace platform {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// An absolute deadline: the wait ends within a fraction of a millisecond of it.
void SleepUntilNs(int64_t Deadline) {
  timespec ts{};
  ts.tv_sec = Deadline / 1'000'000'000;
  ts.tv_nsec = Deadline % 1'000'000'000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace platform
