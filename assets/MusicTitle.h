#pragma once

#include "assets/Midi.h"

namespace assets {

// The title theme: calm and wide, B minor at 88 beats a minute, about 109 s;
// intro, horn theme, string theme, a celesta bridge, the horn theme in full,
// and a close on the dominant that leads back into the intro.
MidiFile ComposeTitle();

}  // namespace assets
