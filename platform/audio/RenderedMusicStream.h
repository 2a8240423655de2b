#pragma once

#include <memory>

#include "platform/audio/MusicStream.h"

namespace platform {

// The tunes as rendered at build time (Ogg Vorbis, carrying the mastered level and their loop
// points), decoded by SDL_mixer itself: where we ship no General MIDI synthesizer (Windows, the
// browser), the game plays these.
std::unique_ptr<TMusicStream> MakeRenderedMusicStream();

}  // namespace platform
