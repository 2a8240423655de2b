#include "platform/audio/TuneFormat.h"

namespace platform {

// The browser plays the tunes as rendered for Windows: no synthesizer comes with the page.
const TTuneFormat& TuneFormat() {
  static const TTuneFormat format{".ogg", false};
  return format;
}

}  // namespace platform
