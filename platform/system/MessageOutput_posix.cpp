#include "platform/system/MessageOutput.h"

namespace platform {

// Standard error always leads somewhere here: the terminal, or the desktop session's log.
void OpenMessageOutput(const std::filesystem::path&) {}

bool MessagesReachCaller() {
  return true;
}

}  // namespace platform
