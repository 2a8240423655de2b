#include "platform/audio/SoundLibraries.h"

namespace platform {

// The mixer is linked into the program.
bool LoadSoundLibraries(std::string&) {
  return true;
}

}  // namespace platform
