#include "platform/system/SystemHelp.h"

namespace platform {

// In the browser the words come from the page's address (index.html?args=...), for the game
// called by its name.
std::string_view ProgramCommand() {
  return "mirsel";
}

// The page's canvas is always there.
std::string_view DisplayNeeds() {
  return {};
}

}  // namespace platform
