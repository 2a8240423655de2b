#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// The sound of two passes of Midi as the synthesizer makes it, stereo interleaved, at the level
// the Linux player masters the tunes at, before the limiter; Tune gets the loop. False with the
// reason in Error.
bool SynthesizeTune(const std::filesystem::path& Midi, const std::filesystem::path& SoundFont,
                    std::vector<float>& Samples, TRenderedTune& Tune, std::string& Error);

// Puts synthesized Samples through the music's limiter as the looping Linux player would: the
// limiter looks ahead past the end of the loop into its beginning, and the sound stays in step
// with the loop points.
void LimitTune(std::vector<float>& Samples, const TRenderedTune& Tune);

// Renders Midi into an Ogg Vorbis file; false with the reason in Error.
bool RenderTune(const std::filesystem::path& Midi, const std::filesystem::path& SoundFont,
                const std::filesystem::path& Ogg, TRenderedTune& Tune, std::string& Error);

}  // namespace assets
