// The message loop in the browser. The page's thread belongs to the browser: the loop never
// blocks it. Where the desktop loop waits (for messages, or until the next frame is due), this
// one hands the thread back to the browser and goes on when the wait is over; the call stack
// down to here is kept meanwhile (Emscripten's Asyncify), so the game runs the same code as on
// the desktop. The browser delivers input, draws and plays sound while the loop waits.
#include <SDL.h>
#include <emscripten.h>

#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/MonotonicTime.h"

namespace platform {

namespace {

// The waits are written in JavaScript, which is not formatted as C++.
// clang-format off
// Back to the browser for Ms milliseconds; with a negative Ms, until the player presses a key
// or a button, or the page comes back into view (and at most a tenth of a second, so that
// nothing the loop has not listened for is kept waiting long).
EM_ASYNC_JS(void, WaitInBrowser, (double Ms), {
  await new Promise((resolve) => {
    const events = ['keydown', 'mousedown', 'focus', 'visibilitychange', 'pointerlockchange'];
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      for (const name of events) window.removeEventListener(name, done, true);
      resolve();
    };
    if (Ms < 0) {
      for (const name of events) window.addEventListener(name, done, true);
    }
    // Rounded up: a timer never fires early, so the frame is due when it does.
    timer = setTimeout(done, Ms < 0 ? 100 : Math.ceil(Ms));
  });
});

// Back to the browser for as short a time as it takes to handle what is waiting: a message to
// oneself comes back sooner than the shortest timeout.
EM_ASYNC_JS(void, YieldToBrowser, (), {
  await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
});

// clang-format on

// Frames run without waiting (headless runs) go back to the browser this often, so that the
// page stays responsive and what the game prints reaches the console.
constexpr int64_t BrowserTurnNs = 50'000'000;

}  // namespace

void TApplication::Run(TSystemClock& Clock) {
  // The browser has just had the thread (the game's start waited for its data there): the first
  // picture comes before the next turn, not after it.
  LastBrowserTurnNs = MonotonicNs();
  bool done = true;
  while (IdlePass(done)) {
    if (done) {
      WaitInBrowser(-1);
    } else if (WaitDue) {
      // Woken a little late rather than early: the browser's timers never fire early, and
      // the frame is stepped when its time has come.
      const double remaining = Clock.MillisecondsUntil(*WaitDue);
      if (remaining > 0) WaitInBrowser(remaining);
    } else {
      YieldToBrowser();
    }
    LastBrowserTurnNs = MonotonicNs();
  }
}

void TApplication::ProcessMessages() {
  if (MonotonicNs() - LastBrowserTurnNs >= BrowserTurnNs) {
    YieldToBrowser();
    LastBrowserTurnNs = MonotonicNs();
  }
  SDL_Event event;
  while (!Terminated_ && SDL_PollEvent(&event)) Dispatch(event);
}

}  // namespace platform
