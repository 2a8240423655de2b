#include "platform/system/Fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system/FatalMessage.h"
#include "platform/system/MessageOutput.h"
#include "platform/video/DisplayPresence.h"

namespace platform {

namespace {

bool Headless(const char* driver) {
  return driver != nullptr &&
         (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
}

// A message box needs a display; under the dummy or offscreen drivers there is
// none, and stderr has said it already.
bool DisplayAvailable() {
  if (Headless(SDL_getenv("SDL_VIDEODRIVER"))) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr) return !Headless(driver);
  return DisplayNamed();
}

void ShowErrorBox(const std::string& message) {
  if (DisplayAvailable()) ShowFatalMessage(message);
}

}  // namespace

void FatalError(const std::string& message) {
  EndAtOnceOnStop();
  std::fprintf(stderr, "MIRSEL: %s\n", message.c_str());
  std::fflush(stderr);
  ShowErrorBox(message);
  std::exit(1);
}

void ShowErrorIfUnheard(const std::string& message) {
  if (!MessagesReachCaller()) ShowErrorBox(message);
}

void FatalSdlError(const std::string& what) {
  FatalError(what + ": " + SDL_GetError());
}

}  // namespace platform
