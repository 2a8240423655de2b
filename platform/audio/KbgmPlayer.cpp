#include "platform/audio/KbgmPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/audio/DDSD.h"
#include "platform/audio/MidiCheck.h"
#include "platform/audio/TuneFormat.h"

namespace platform {

void TKbgmPlayer::TMusicFree::operator()(Mix_Music* Music) const {
  Mix_FreeMusic(Music);
}

TKbgmPlayer::TKbgmPlayer(TDDSD& DDSD) : Enabled(DDSD.Initialized()) {
  // Loads FluidSynth now rather than with the first tune; without a soundfont
  // this fails, and the first Load says why.
  if (Enabled) Mix_Init(TuneFormat().MixerInit);
  SetVolume(Volume_);
}

void TKbgmPlayer::SetVolume(int Percent) {
  Volume_ = std::clamp(Percent, 0, 100);
  const double volume = MIX_MAX_VOLUME * TuneFormat().MasteredVolume * Volume_ / 100.0;
  // Kept by the mixer for every tune started later, fades included.
  if (Enabled) Mix_VolumeMusic(static_cast<int>(std::lround(volume)));
}

TKbgmPlayer::~TKbgmPlayer() {
  // Freeing a tune that fades out would wait for the fade: halt first.
  if (Enabled) Mix_HaltMusic();
  Tunes.clear();
}

bool TKbgmPlayer::Load(const std::string& Name) {
  if (!Enabled) return false;
  const std::string fileName = Name + TuneFormat().Extension;
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return false;
  if (Current_ == Name) Stop(0);
  Tunes.erase(Name);
  std::string broken;
  if (TuneFormat().Midi && !CheckMidiFile(fileName, broken)) {
    std::fprintf(stderr, "MIRSEL: cannot play music \"%s\" (%s); playing without it\n",
                 fileName.c_str(), broken.c_str());
    std::fflush(stderr);
    return false;
  }
  Mix_Music* music = Mix_LoadMUS(fileName.c_str());
  if (music == nullptr) {
    ReportOnce("cannot play music \"" + fileName + "\" (" + Mix_GetError() +
               "); playing without music");
    return false;
  }
  Tunes.emplace(Name, music);
  return true;
}

bool TKbgmPlayer::Loaded(const std::string& Name) const {
  return Tunes.contains(Name);
}

void TKbgmPlayer::Play(const std::string& Name) {
  if (!Loaded(Name)) {
    // The tune before ends all the same; one fading out finishes its fade.
    if (Fading()) {
      Waiting = false;
      Current_.clear();
    } else {
      Stop(0);
    }
    return;
  }
  Current_ = Name;
  // Starting a tune while another fades out would wait for the fade.
  if (Fading()) {
    Waiting = true;
    return;
  }
  Start(Name);
}

void TKbgmPlayer::Stop(int FadeTime) {
  Waiting = false;
  Current_.clear();
  if (!Enabled) return;
  if (FadeTime <= 0) {
    Mix_HaltMusic();
  } else if (Mix_PlayingMusic() && !Fading()) {
    Mix_FadeOutMusic(FadeTime * FadeUnitMs);
  }
}

void TKbgmPlayer::Poll() {
  if (Waiting && !Fading()) Start(Current_);
}

bool TKbgmPlayer::Fading() const {
  return Enabled && Mix_FadingMusic() == MIX_FADING_OUT;
}

bool TKbgmPlayer::Playing() const {
  return Enabled && !Waiting && Mix_PlayingMusic() != 0;
}

void TKbgmPlayer::Start(const std::string& Name) {
  Waiting = false;
  const auto tune = Tunes.find(Name);
  if (tune == Tunes.end()) return;
  // Loops for ever from the beginning; a failed start leaves the game silent.
  Mix_PlayMusic(tune->second.get(), -1);
}

void TKbgmPlayer::ReportOnce(const std::string& Message) {
  if (Reported) return;
  Reported = true;
  std::fprintf(stderr, "MIRSEL: %s\n", Message.c_str());
  std::fflush(stderr);
}

}  // namespace platform
