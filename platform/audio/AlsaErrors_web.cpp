#include "platform/audio/AlsaErrors.h"

namespace platform {

// The browser plays through its own audio, with nothing printed to quiet.
void QuietAlsaErrors() {}

}  // namespace platform
