#include "platform/audio/TuneFormat.h"

namespace platform {

// The browser plays the tunes as rendered for Windows: no synthesizer comes with the page.
// They arrive after the title's first picture.
const TTuneFormat& TuneFormat() {
  static const TTuneFormat format{".ogg", false, true};
  return format;
}

}  // namespace platform
