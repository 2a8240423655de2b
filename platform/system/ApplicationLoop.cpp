// The message loop of the desktop systems: it waits for messages or for the idle handler's due
// time, and sleeps to that time exactly.
#include <SDL.h>

#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace platform {

void TApplication::Run(TSystemClock& Clock) {
  bool done = true;
  while (IdlePass(done)) {
    if (done) {
      SDL_Event event;
      if (SDL_WaitEvent(&event)) Dispatch(event);
    } else if (WaitDue) {
      WaitForMessagesUntil(Clock, *WaitDue);
    }
  }
}

void TApplication::ProcessMessages() {
  SDL_Event event;
  while (!Terminated_ && SDL_PollEvent(&event)) Dispatch(event);
}

void TApplication::WaitForMessagesUntil(TSystemClock& Clock, uint32_t Due) {
  // Wait for messages until a millisecond before the due time, then sleep to
  // the exact moment: cheap for the CPU, and the frame starts on time.
  const double remaining = Clock.MillisecondsUntil(Due);
  if (remaining > 2.0) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(remaining) - 1)) {
      Dispatch(event);
      return;
    }
  }
  Clock.SleepUntil(Due);
}

}  // namespace platform
