/*
 * Reports a display when DISPLAY or WAYLAND_DISPLAY is set and non-empty; an empty value counts as
 * unset.
 */
#include <cstdlib>

#include "platform/video/DisplayPresence.h"

namespace platform {

namespace {

bool Named(const char* Variable) {
  const char* value = std::getenv(Variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayNamed() {
  return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

}  // namespace platform
