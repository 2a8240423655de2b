/*
 * Tunes play from the build's Ogg renderings, unchecked, read at load.
 */
#include "platform/audio/TuneFormat.h"

namespace platform {

const TTuneFormat& TuneFormat() {
  static const TTuneFormat format{".ogg", false};
  return format;
}

}  // namespace platform
