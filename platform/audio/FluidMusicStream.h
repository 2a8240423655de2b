#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/MusicStream.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace platform {

// The tunes synthesized by FluidSynth with a General MIDI soundfont: one
// synthesizer and one soundfont, read once, for every tune, and a MIDI player
// made from the tune's bytes each time it starts. The synthesizer renders
// inside the mixer's music hook, on the audio thread, through a limiter of its
// own that holds the drums' peaks under the warnings.
class TFluidMusicStream : public TMusicStream {
 public:
  TFluidMusicStream();
  ~TFluidMusicStream() override;

  // The soundfont the synthesizer would read: the first file of SDL_SOUNDFONTS
  // (paths separated by ':') when it is set, else of FluidSynth's own default
  // and the usual places of the General MIDI soundfonts; empty for none.
  static std::string FindSoundFont();

  bool Available(std::string& Why) const override;
  bool Open(std::string& Error) override;
  void Attach() override;
  void Add(const std::string& Name, std::span<const uint8_t> Tune) override;
  void Play(const std::string& Name) override;
  void Halt() override;
  void FadeOut(int Ms) override;
  bool Fading() const override;
  bool Playing() const override;
  void SetGain(float Gain) override;

  // The audio thread's share: adds the music to Bytes of the mixed output.
  void Mix(float* Out, int Bytes);

 private:
  enum TState : int { Silent, Sounding, FadingOut };

  // Both with Lock held.
  void ReplacePlayer(fluid_player_t* NewPlayer);
  void DeletePlayer();

  // The mixer's, known once Open has found the device open.
  int Frequency = 44100;
  int Channels = 2;
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  bool Attached = false;
  std::map<std::string, std::vector<uint8_t>> Tunes;

  // Shared with the audio thread: Player, the fade and the scratch buffers
  // under Lock; the state and the gain are read without it.
  std::mutex Lock;
  fluid_player_t* Player = nullptr;
  std::atomic<int> State{Silent};
  std::atomic<float> Gain{1.0f};
  int64_t FadeFrames = 0;
  int64_t FadeLeft = 0;
  std::vector<float> Block;                // the synthesizer's stereo output, interleaved
  std::optional<TLookAheadLimiter> Peaks;  // made anew for each tune
};

}  // namespace platform
