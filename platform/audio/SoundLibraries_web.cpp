#include "platform/audio/SoundLibraries.h"

namespace platform {

// The mixer is compiled into the program's WebAssembly, with nothing to load.
bool LoadSoundLibraries(std::string&) {
  return true;
}

}  // namespace platform
