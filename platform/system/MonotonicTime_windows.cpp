#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include "platform/system/MonotonicTime.h"

namespace platform {

namespace {

constexpr int64_t NsPerSecond = 1'000'000'000;

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

int64_t CounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// The thread's timer for waiting: a high-resolution one where Windows has it (10 version 1803
// and later), which wakes within a fraction of a millisecond. Elsewhere a plain one with the
// system's timer period set to 1 ms for as long as the game runs, as games have always done,
// so that a wait does not end up to 15.6 ms late.
class TWaitTimer {
 public:
  TWaitTimer() {
    Timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                   TIMER_ALL_ACCESS);
    if (Timer != nullptr) return;
    Timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    FinePeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  ~TWaitTimer() {
    if (Timer != nullptr) CloseHandle(Timer);
    if (FinePeriod) timeEndPeriod(1);
  }
  TWaitTimer(const TWaitTimer&) = delete;
  TWaitTimer& operator=(const TWaitTimer&) = delete;

  void Wait(int64_t Ns) {
    LARGE_INTEGER due{};
    due.QuadPart = -(Ns + 99) / 100;  // relative, in 100 ns steps
    if (Timer != nullptr && SetWaitableTimer(Timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(Timer, INFINITE);
    } else {
      Sleep(static_cast<DWORD>((Ns + 999'999) / 1'000'000));
    }
  }

 private:
  HANDLE Timer = nullptr;
  bool FinePeriod = false;
};

}  // namespace

int64_t MonotonicNs() {
  static const int64_t frequency = CounterFrequency();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const int64_t seconds = now.QuadPart / frequency;
  const int64_t rest = now.QuadPart % frequency;
  return seconds * NsPerSecond + rest * NsPerSecond / frequency;
}

void SleepUntilNs(int64_t Deadline) {
  thread_local TWaitTimer timer;
  // A wait may end a little early on a coarse timer: wait again for what is left.
  for (int64_t left = Deadline - MonotonicNs(); left > 0; left = Deadline - MonotonicNs()) {
    timer.Wait(left);
  }
}

}  // namespace platform
