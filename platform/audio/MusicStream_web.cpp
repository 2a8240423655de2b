/*
 * The web build plays its music through the rendered-tune stream.
 */
#include "platform/audio/RenderedMusicStream.h"

namespace platform {

std::unique_ptr<TMusicStream> MakeMusicStream() {
  return MakeRenderedMusicStream();
}

}  // namespace platform
