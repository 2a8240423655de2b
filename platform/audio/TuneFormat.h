#pragma once

#include <string>

namespace platform {

// What the music player plays a tune from. On Linux that is the MIDI file itself, through
// FluidSynth and the General MIDI soundfont. Windows has no such synthesizer here: there the
// game plays the tune as rendered at build time through the same synthesizer and soundfont
// (music/<name>.ogg, looping where the MIDI player loops), which SDL2_mixer decodes itself.
struct TTuneFormat {
  std::string Extension;  // ".mid" or ".ogg"
  bool Midi = true;       // the file must pass the tune check first
  int MixerInit = 0;      // Mix_Init's flag for the decoder
  // The mixer's music volume, as a share of its full volume, that plays the tunes at the level
  // they were mastered at.
  double MasteredVolume = 1.0;
};

const TTuneFormat& TuneFormat();

}  // namespace platform
