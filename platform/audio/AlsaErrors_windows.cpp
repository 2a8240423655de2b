/*
 * Windows has no ALSA, so quieting its errors does nothing here.
 */
#include "platform/audio/AlsaErrors.h"

namespace platform {

void QuietAlsaErrors() {}

}  // namespace platform
