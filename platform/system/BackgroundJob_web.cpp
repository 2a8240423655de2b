#include "platform/system/BackgroundJob.h"

namespace platform {

// The page's thread is the only one: what the desktop does beside the game is quick here (the
// mixer is compiled in, the tunes were rendered at build time), so it is done at once.
std::future<bool> RunInBackground(std::function<bool()> Job) {
  std::promise<bool> done;
  done.set_value(Job());
  return done.get_future();
}

unsigned ThreadsAtWork() {
  return 1;
}

}  // namespace platform
