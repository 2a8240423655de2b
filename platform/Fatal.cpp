#include "platform/Fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

void FatalError(const std::string& message) {
  std::fprintf(stderr, "MIRSEL: %s\n", message.c_str());
  std::fflush(stderr);
  // A message box needs a display; under the dummy or offscreen drivers (and
  // without video at all) it fails quietly, and stderr has said it already.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool headless =
      driver == nullptr || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0;
  if (!headless) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MIRSEL", message.c_str(), nullptr);
  }
  std::exit(1);
}

void FatalSdlError(const std::string& what) {
  FatalError(what + ": " + SDL_GetError());
}

}  // namespace platform
