#pragma once

#include <cstdint>

namespace platform {

// The game's millisecond clock. Frames are paced by it and the frame counter
// reads it; tests replace it to make a frame take as long as they need.
class TClock {
 public:
  virtual ~TClock() = default;
  // Milliseconds since an arbitrary start; wraps after about 49.7 days.
  virtual uint32_t Milliseconds() const = 0;
  // Returns no earlier than the moment Milliseconds() first reads Due.
  virtual void SleepUntil(uint32_t Due) = 0;
};

// The monotonic system clock, counted from the moment it is created.
class TSystemClock final : public TClock {
 public:
  TSystemClock();
  uint32_t Milliseconds() const override;
  // Sleeps to an absolute deadline, so waiting costs no CPU and ends within a
  // fraction of a millisecond of the due time.
  void SleepUntil(uint32_t Due) override;
  // Fractional milliseconds still to wait until Due (negative when past).
  double MillisecondsUntil(uint32_t Due) const;

 private:
  // The monotonic time, in nanoseconds, at which Milliseconds() reaches Due.
  int64_t DueNs(uint32_t Due, int64_t nowNs) const;

  int64_t StartNs;
};

}  // namespace platform
