#include "platform/video/DisplayPresence.h"

namespace platform {

// The page's canvas is the display.
bool DisplayNamed() {
  return true;
}

}  // namespace platform
