#include <SDL_mixer.h>

#include "platform/audio/KbgmPlayer.h"
#include "platform/audio/TuneFormat.h"

namespace platform {

namespace {

// SDL_mixer plays MIDI through FluidSynth with a gain of 1.2 at its full music
// volume, scaling with the volume.
constexpr double MixerGainAtFullVolume = 1.2;

}  // namespace

const TTuneFormat& TuneFormat() {
  static const TTuneFormat format{".mid", true, MIX_INIT_MID,
                                  TKbgmPlayer::MasteredGain / MixerGainAtFullVolume};
  return format;
}

}  // namespace platform
