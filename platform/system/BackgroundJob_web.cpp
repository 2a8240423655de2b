#include <emscripten.h>

#include "platform/system/BackgroundJob.h"

namespace platform {

// The page's thread is the only one. What the desktop loads beside the game is quick here (the
// mixer is compiled in, the tunes were rendered at build time); what takes time is the data on
// its way from the server, which the page fetches meanwhile (web/module.js). So the job waits
// for that and then runs at once, on the game's thread.
std::future<bool> RunInBackground(std::function<bool()> Job) {
  return std::async(std::launch::deferred, std::move(Job));
}

bool Done(std::future<bool>& Job) {
  if (EM_ASM_INT({ return Module.mirselData.arrived() ? 1 : 0; }) == 0) return false;
  Job.wait();
  return true;
}

unsigned ThreadsAtWork() {
  return 1;
}

}  // namespace platform
