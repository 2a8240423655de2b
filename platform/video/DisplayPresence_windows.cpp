/*
 * Reports a display as always present on this platform.
 */
#include "platform/video/DisplayPresence.h"

namespace platform {

bool DisplayNamed() {
  return true;
}

}  // namespace platform
