#include <SDL_mixer.h>

#include "platform/audio/TuneFormat.h"

namespace platform {

// The rendered tunes carry the mastered gain already: full volume plays them at that level.
const TTuneFormat& TuneFormat() {
  static const TTuneFormat format{".ogg", false, MIX_INIT_OGG, 1.0};
  return format;
}

}  // namespace platform
