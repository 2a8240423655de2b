#include "platform/video/VideoDriver.h"

#include <SDL.h>

namespace platform {

std::string CurrentVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

}  // namespace platform
