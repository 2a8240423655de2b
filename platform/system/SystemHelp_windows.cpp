/*
 * Gives Windows help the .exe command and an empty display sentence.
 */
#include "platform/system/SystemHelp.h"

namespace platform {

std::string_view ProgramCommand() {
  return "mirsel.exe";
}

std::string_view DisplayNeeds() {
  return {};
}

}  // namespace platform
