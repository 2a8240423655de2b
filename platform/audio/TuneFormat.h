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
  // The file is read when the tune first plays, not when it is loaded: the browser's page
  // fetches the tunes with the battle's data, after the first title picture, and cannot make a
  // sound before the player's first click or key anyway.
  bool ReadWhenPlayed = false;
};

const TTuneFormat& TuneFormat();

}  // namespace platform
