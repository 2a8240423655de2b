#include "platform/audio/KbgmPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/audio/DDSD.h"
#include "platform/audio/MidiCheck.h"
#include "platform/audio/TuneFormat.h"
#include "platform/system/BackgroundJob.h"
#include "platform/system/FileBytes.h"

namespace platform {

TKbgmPlayer::TKbgmPlayer(TDDSD& ADDSD, TOpening AOpening) : DDSD(ADDSD), Opening(AOpening) {
  // A device still to open takes the tunes now and plays them if it opens.
  if (DDSD.Initialized() || DDSD.OpeningAwaited()) Stream = MakeMusicStream();
  SetVolume(Volume_);
}

TKbgmPlayer::~TKbgmPlayer() {
  // The stream must not go while the loading thread still fills it.
  if (Loading.valid()) Loading.wait();
}

void TKbgmPlayer::SetVolume(int Percent) {
  Volume_ = std::clamp(Percent, 0, 100);
  if (Stream) Stream->SetGain(static_cast<float>(Volume_) / 100.0f);
}

bool TKbgmPlayer::Load(const std::string& Name) {
  if (!Stream) return false;
  const std::string fileName = Name + TuneFormat().Extension;
  std::error_code error;
  const auto status = std::filesystem::status(fileName, error);
  if (!std::filesystem::exists(status)) return false;
  if (Current_ == Name) Stop(0);
  Tunes.erase(Name);
  Unread.erase(Name);
  if (!std::filesystem::is_regular_file(status)) {
    // Opening a pipe would wait for a writer, and a device never ends.
    ReportBroken(fileName, "not a regular file");
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!TuneFormat().ReadWhenPlayed && !ReadTune(fileName, bytes)) return false;
  std::string why;
  // While the synthesizer loads, its thread alone looks for the soundfont (and
  // says if there is none).
  if (State == TState::Failed || (State != TState::Opening && !Stream->Available(why))) {
    if (!why.empty())
      ReportOnce("cannot play music \"" + fileName + "\" (" + why + "); playing without music");
    return false;
  }
  if (TuneFormat().ReadWhenPlayed) {
    Unread.insert(Name);
  } else {
    Stream->Add(Name, bytes);
  }
  Tunes.insert(Name);
  return true;
}

bool TKbgmPlayer::ReadTune(const std::string& FileName, std::vector<uint8_t>& Bytes) {
  std::string broken;
  if (TuneFormat().Midi) {
    ReadMidiFile(FileName, Bytes, broken);
  } else {
    ReadFileBytes(FileName, Bytes, broken);
  }
  if (broken.empty()) return true;
  ReportBroken(FileName, broken);
  return false;
}

void TKbgmPlayer::ReportBroken(const std::string& FileName, const std::string& Why) {
  std::fprintf(stderr, "MIRSEL: cannot play music \"%s\" (%s); playing without it\n",
               FileName.c_str(), Why.c_str());
  std::fflush(stderr);
}

bool TKbgmPlayer::AddUnread(const std::string& Name) {
  if (Unread.erase(Name) == 0) return true;
  std::vector<uint8_t> bytes;
  if (!ReadTune(Name + TuneFormat().Extension, bytes)) {
    Tunes.erase(Name);
    return false;
  }
  Stream->Add(Name, bytes);
  return true;
}

bool TKbgmPlayer::Loaded(const std::string& Name) const {
  return Tunes.contains(Name);
}

void TKbgmPlayer::OpenInBackground() {
  if (!Stream || State != TState::Closed || !DeviceOpen()) return;
  State = TState::Opening;
  Loading = RunInBackground([this] {
    const bool ok = Stream->Open(LoadingError);
    // Wakes the game's loop, which may be waiting for its next frame, so that
    // Poll starts the waiting tune at once.
    SDL_Event loaded{};
    loaded.type = SDL_USEREVENT;
    SDL_PushEvent(&loaded);
    return ok;
  });
}

bool TKbgmPlayer::DeviceOpen() {
  // The device said why it did not open; the tunes stay silent.
  if (!DDSD.Initialized()) State = TState::Failed;
  return DDSD.Initialized();
}

void TKbgmPlayer::OpenNow() {
  if (!DeviceOpen()) return;
  State = TState::Opening;
  std::string error;
  Opened(Stream->Open(error), error);
}

void TKbgmPlayer::Opened(bool Ok, const std::string& Error) {
  if (!Ok) {
    State = TState::Failed;
    ReportOnce("music is off (" + Error + ")");
    return;
  }
  State = TState::Open;
  Stream->Attach();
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
  if (State == TState::Closed && Opening == TOpening::OnFirstPlay) OpenNow();
  // Starting a tune while another fades out would cut the fade short.
  if (State != TState::Open || Fading()) {
    Waiting = true;
    return;
  }
  Start(Name);
}

void TKbgmPlayer::Stop(int FadeTime) {
  Waiting = false;
  Current_.clear();
  if (State != TState::Open) return;
  if (FadeTime <= 0) {
    Stream->Halt();
  } else if (Stream->Playing() && !Stream->Fading()) {
    Stream->FadeOut(FadeTime * FadeUnitMs);
  }
}

void TKbgmPlayer::Poll() {
  if (State == TState::Opening && Loading.valid() && Done(Loading)) {
    const bool ok = Loading.get();
    Opened(ok, LoadingError);
  }
  if (Waiting && State == TState::Open && !Fading()) Start(Current_);
}

bool TKbgmPlayer::Fading() const {
  return State == TState::Open && Stream->Fading();
}

bool TKbgmPlayer::Playing() const {
  return State == TState::Open && !Waiting && Stream->Playing();
}

void TKbgmPlayer::Start(const std::string& Name) {
  Waiting = false;
  if (Loaded(Name) && AddUnread(Name)) Stream->Play(Name);
}

void TKbgmPlayer::ReportOnce(const std::string& Message) {
  if (Reported) return;
  Reported = true;
  std::fprintf(stderr, "MIRSEL: %s\n", Message.c_str());
  std::fflush(stderr);
}

}  // namespace platform
