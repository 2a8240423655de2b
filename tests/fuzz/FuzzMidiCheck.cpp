// The tune check: any bytes give a verdict, never a crash, a hang or a read
// outside them; a tune refused comes with a reason, and a tune passed loads in
// the synthesizer's own MIDI player and plays there (so the check is never
// looser than the player, whose failures freeze the game).
#include <fluidsynth.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/MidiCheck.h"

namespace {

// A synthesizer without a soundfont or an audio driver, rendered by hand.
struct TSynth {
  TSynth() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
  }
  ~TSynth() {
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
  fluid_settings_t* Settings = new_fluid_settings();
  fluid_synth_t* Synth = new_fluid_synth(Settings);
};

// The player loads the tune when the synthesizer renders its first block; one
// it cannot load ends at once.
bool PlayerPlays(TSynth& Synth, const uint8_t* Data, size_t Size) {
  fluid_player_t* player = new_fluid_player(Synth.Synth);
  fluid_player_add_mem(player, Data, Size);
  fluid_player_play(player);
  float left[64], right[64];
  fluid_synth_write_float(Synth.Synth, 64, left, 0, 1, right, 0, 1);
  const bool playing = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
  fluid_player_stop(player);
  delete_fluid_player(player);
  return playing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSynth synth;
  std::string error;
  if (!platform::CheckMidi({Data, Size}, error)) {
    if (error.empty()) std::abort();
  } else if (!PlayerPlays(synth, Data, Size)) {
    std::abort();
  }
  return 0;
}
