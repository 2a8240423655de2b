#pragma once

#include "assets/Midi.h"

namespace assets {

// The stage theme: driving, E minor at 150 beats a minute, about 90 s; a
// building intro, a verse theme, an anthem chorus, a half-time bridge, a
// build-up, both themes again in full and a turnaround into the intro.
MidiFile ComposeStage();

}  // namespace assets
