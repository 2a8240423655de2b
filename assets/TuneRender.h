#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace assets {

// Where the game has no MIDI synthesizer (Windows), it plays each tune as sound rendered here,
// on the build machine, through FluidSynth and the General MIDI soundfont the Linux game uses,
// at the level the Linux player masters the tunes at, through the same limiter on their peaks. The
// tune is rendered twice in a row; the second pass, which begins with the first pass's last notes
// still ringing as a looping MIDI player's does, is marked as the loop (LOOPSTART/LOOPLENGTH, which
// SDL2_mixer honours), so every repeat sounds exactly like the Linux game's.
struct TRenderedTune {
  int64_t LoopStart = 0;   // in sample frames
  int64_t LoopLength = 0;  // in sample frames
};

constexpr int TuneSampleRate = 44100;

// Renders Midi into an Ogg Vorbis file; false with the reason in Error.
bool RenderTune(const std::filesystem::path& Midi, const std::filesystem::path& SoundFont,
                const std::filesystem::path& Ogg, TRenderedTune& Tune, std::string& Error);

}  // namespace assets
