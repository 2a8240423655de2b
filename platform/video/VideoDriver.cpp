/*
 * Names SDL's current video driver, empty before video starts, and tells whether that driver shows
 * no window.
 */
#include "platform/video/VideoDriver.h"

#include <SDL.h>

namespace platform {

std::string CurrentVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

bool WindowlessVideoDriver() {
  const std::string driver = CurrentVideoDriver();
  return driver == "offscreen" || driver == "dummy";
}

}  // namespace platform
