#include "platform/audio/AlsaErrors.h"

#include <alsa/asoundlib.h>

namespace platform {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  // SDL loads the same shared library later, so the handler holds for it too.
  snd_lib_error_set_handler(&IgnoreAlsaError);
}

}  // namespace platform
