/*
 * Counts whole milliseconds since construction on the monotonic nanosecond clock. DueNs turns a
 * wrapping millisecond deadline back into absolute nanoseconds, for both sleeping and the
 * remaining-time query.
 */
#include "platform/system/Clock.h"

#include "platform/system/MonotonicTime.h"

namespace platform {

namespace {

constexpr int64_t NsPerMs = 1'000'000;

}  // namespace

TSystemClock::TSystemClock() : StartNs(MonotonicNs()) {}

uint32_t TSystemClock::Milliseconds() const {
  return static_cast<uint32_t>((MonotonicNs() - StartNs) / NsPerMs);
}

int64_t TSystemClock::DueNs(uint32_t Due, int64_t nowNs) const {
  // The difference is taken in 32 bits so that a wrapped clock still works.
  const int64_t nowMs = (nowNs - StartNs) / NsPerMs;
  // Example: Due 5 at nowMs 4294967295 gives ahead 6, so the deadline is 6 ms later.
  const auto ahead = static_cast<int32_t>(Due - static_cast<uint32_t>(nowMs));
  return StartNs + (nowMs + ahead) * NsPerMs;
}

double TSystemClock::MillisecondsUntil(uint32_t Due) const {
  const int64_t now = MonotonicNs();
  return static_cast<double>(DueNs(Due, now) - now) / NsPerMs;
}

void TSystemClock::SleepUntil(uint32_t Due) {
  SleepUntilNs(DueNs(Due, MonotonicNs()));
}

}  // namespace platform
