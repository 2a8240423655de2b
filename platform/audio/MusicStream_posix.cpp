#include "platform/audio/FluidMusicStream.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

// Where Debian and most other systems put a General MIDI soundfont, after
// FluidSynth's own default (Debian's points at TimGM6mb).
constexpr const char* SoundFontPlaces[] = {
    "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

// A block of the usual size needs no allocation on the audio thread.
constexpr size_t UsualBlockFrames = 4096;

void SDLCALL MixMusic(void* Stream, Uint8* Out, int Bytes) {
  static_cast<TFluidMusicStream*>(Stream)->Mix(reinterpret_cast<float*>(Out), Bytes);
}

// FluidSynth prints its complaints itself; the game says what matters once.
void QuietFluidSynth() {
  for (int level = FLUID_ERR; level <= FLUID_DBG; ++level) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

bool IsFile(const std::string& Path) {
  std::error_code error;
  return !Path.empty() && std::filesystem::is_regular_file(Path, error);
}

std::string FluidSynthDefaultSoundFont() {
  fluid_settings_t* settings = new_fluid_settings();
  char* path = nullptr;
  std::string found;
  if (settings != nullptr &&
      fluid_settings_dupstr(settings, "synth.default-soundfont", &path) == FLUID_OK &&
      path != nullptr) {
    found = path;
  }
  fluid_free(path);
  delete_fluid_settings(settings);
  return found;
}

}  // namespace

std::unique_ptr<TMusicStream> MakeMusicStream() {
  return std::make_unique<TFluidMusicStream>();
}

TFluidMusicStream::TFluidMusicStream() {
  Block.reserve(2 * UsualBlockFrames);
}

TFluidMusicStream::~TFluidMusicStream() {
  if (Attached) Mix_HookMusic(nullptr, nullptr);
  if (Player != nullptr) delete_fluid_player(Player);
  if (Synth != nullptr) delete_fluid_synth(Synth);
  if (Settings != nullptr) delete_fluid_settings(Settings);
}

std::string TFluidMusicStream::FindSoundFont() {
  if (const char* listed = std::getenv("SDL_SOUNDFONTS"); listed != nullptr && *listed != '\0') {
    std::stringstream paths(listed);
    for (std::string path; std::getline(paths, path, ':');) {
      if (IsFile(path)) return path;
    }
    return {};
  }
  if (std::string path = FluidSynthDefaultSoundFont(); IsFile(path)) return path;
  for (const char* path : SoundFontPlaces) {
    if (IsFile(path)) return path;
  }
  return {};
}

bool TFluidMusicStream::Available(std::string& Why) const {
  // Whether there is one at all: a usual place holding one answers without
  // setting up FluidSynth to ask for its default, which the title waits for.
  const char* listed = std::getenv("SDL_SOUNDFONTS");
  const bool usualPlaces = listed == nullptr || *listed == '\0';
  if (usualPlaces && std::any_of(std::begin(SoundFontPlaces), std::end(SoundFontPlaces), IsFile))
    return true;
  if (!FindSoundFont().empty()) return true;
  Why = "no General MIDI soundfont found; install timgm6mb-soundfont or name one in SDL_SOUNDFONTS";
  return false;
}

bool TFluidMusicStream::Open(std::string& Error) {
  const std::string soundFont = FindSoundFont();
  if (soundFont.empty()) return Available(Error);
  Uint16 format = 0;
  Mix_QuerySpec(&Frequency, &format, &Channels);
  QuietFluidSynth();
  Settings = new_fluid_settings();
  if (Settings == nullptr) {
    Error = "cannot set up the synthesizer";
    return false;
  }
  fluid_settings_setnum(Settings, "synth.sample-rate", Frequency);
  fluid_settings_setnum(Settings, "synth.gain", MusicMasteredGain);
  Synth = new_fluid_synth(Settings);
  if (Synth == nullptr) {
    Error = "cannot start the synthesizer";
    return false;
  }
  if (fluid_synth_sfload(Synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    Error = "cannot read the soundfont " + soundFont;
    return false;
  }
  return true;
}

void TFluidMusicStream::Attach() {
  if (Attached || Synth == nullptr) return;
  Mix_HookMusic(MixMusic, this);
  Attached = true;
}

void TFluidMusicStream::Add(const std::string& Name, std::span<const uint8_t> Tune) {
  Tunes[Name].assign(Tune.begin(), Tune.end());
}

void TFluidMusicStream::ReplacePlayer(fluid_player_t* NewPlayer) {
  Player = NewPlayer;
  // Each tune starts with the gain at unity and nothing of the tune before
  // waiting in the look-ahead.
  Peaks.emplace(Frequency, 2, MusicPeaks);
  FadeLeft = 0;
  State = NewPlayer != nullptr ? Sounding : Silent;
}

void TFluidMusicStream::Play(const std::string& Name) {
  const auto tune = Tunes.find(Name);
  if (Synth == nullptr || tune == Tunes.end()) return;
  // A player hooks itself into the synthesizer's clock, which the audio
  // thread runs: players come and go under the lock.
  const std::lock_guard<std::mutex> hold(Lock);
  DeletePlayer();
  fluid_player_t* player = new_fluid_player(Synth);
  if (player == nullptr) return ReplacePlayer(nullptr);
  if (fluid_player_add_mem(player, tune->second.data(), tune->second.size()) != FLUID_OK) {
    delete_fluid_player(player);
    return ReplacePlayer(nullptr);
  }
  fluid_player_set_loop(player, -1);
  fluid_player_play(player);
  ReplacePlayer(player);
}

void TFluidMusicStream::DeletePlayer() {
  if (Player == nullptr) return;
  fluid_player_stop(Player);
  delete_fluid_player(Player);
  Player = nullptr;
  // Notes of the tune before must not ring into the next one.
  fluid_synth_system_reset(Synth);
}

void TFluidMusicStream::Halt() {
  const std::lock_guard<std::mutex> hold(Lock);
  DeletePlayer();
  ReplacePlayer(nullptr);
}

void TFluidMusicStream::FadeOut(int Ms) {
  const std::lock_guard<std::mutex> hold(Lock);
  if (State != Sounding) return;
  FadeFrames = std::max<int64_t>(1, int64_t{Ms} * Frequency / 1000);
  FadeLeft = FadeFrames;
  State = FadingOut;
}

bool TFluidMusicStream::Fading() const {
  return State == FadingOut;
}

bool TFluidMusicStream::Playing() const {
  return State != Silent;
}

void TFluidMusicStream::SetGain(float AGain) {
  Gain = std::clamp(AGain, 0.0f, 1.0f);
}

void TFluidMusicStream::Mix(float* Out, int Bytes) {
  const std::lock_guard<std::mutex> hold(Lock);
  if (State == Silent || Player == nullptr || Channels < 1) return;
  const int frames = Bytes / static_cast<int>(sizeof(float)) / Channels;
  Block.resize(2 * static_cast<size_t>(frames));
  fluid_synth_write_float(Synth, frames, Block.data(), 0, 2, Block.data(), 1, 2);
  Peaks->Process(Block);
  const float gain = Gain;
  for (int f = 0; f < frames; ++f) {
    float g = gain;
    if (State == FadingOut) {
      if (FadeLeft <= 0) {
        // The fade is over: silence from here, the player goes with the next tune.
        State = Silent;
        break;
      }
      g *= static_cast<float>(FadeLeft--) / static_cast<float>(FadeFrames);
    }
    const float left = Block[2 * f], right = Block[2 * f + 1];
    float* frame = Out + static_cast<ptrdiff_t>(f) * Channels;
    if (Channels == 1) {
      frame[0] += 0.5f * (left + right) * g;
    } else {
      frame[0] += left * g;
      frame[1] += right * g;
    }
  }
}

}  // namespace platform
