/*
 * Tunes play from the MIDI files, checked first, read at load.
 */
#include "platform/audio/TuneFormat.h"

namespace platform {

const TTuneFormat& TuneFormat() {
  static const TTuneFormat format{".mid", true};
  return format;
}

}  // namespace platform
