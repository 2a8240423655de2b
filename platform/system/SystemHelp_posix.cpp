/*
 * Gives the POSIX help the bare command and the display variables a window needs.
 */
#include "platform/system/SystemHelp.h"

namespace platform {

std::string_view ProgramCommand() {
  return "mirsel";
}

std::string_view DisplayNeeds() {
  return "Without --headless the game needs a display (DISPLAY or WAYLAND_DISPLAY).";
}

}  // namespace platform
