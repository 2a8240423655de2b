#include "platform/audio/DDSD.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/audio/AlsaErrors.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/SoundLibraries.h"
#include "platform/audio/WaveDecoder.h"
#include "platform/system/Fatal.h"
#include "platform/system/FileBytes.h"

namespace platform {

namespace {

constexpr int MixFrequency = 44100;
constexpr int MixChannels = 2;
// About 23 ms at 44.1 kHz: short enough for a shot to sound with its frame.
constexpr int MixBufferSamples = 1024;

// The mixer sums in float, so a crowded moment may go past full scale on the
// way; the limiter brings it back under before anything is clamped.
constexpr SDL_AudioFormat MixFormat = AUDIO_F32SYS;

void SDLCALL LimitMix(void* Limiter, Uint8* Stream, int Bytes) {
  static_cast<TLimiter*>(Limiter)->Process(std::span<float>(
      reinterpret_cast<float*>(Stream), static_cast<std::size_t>(Bytes) / sizeof(float)));
}

[[noreturn]] void SoundFileError(const std::string& FileName, const std::string& Reason) {
  FatalError("cannot load sound \"" + FileName + "\": " + Reason);
}

}  // namespace

TDDSDWaveData::TDDSDWaveData(TDDSD& DDSD, const std::string& FileName) {
  if (DDSD.Initialized()) {
    Chunk = DDSD.LoadWave(FileName);
  } else if (DDSD.OpeningAwaited()) {
    DDSD.Await(*this, FileName);
  }
}

TDDSDWaveData::~TDDSDWaveData() {
  if (Awaited != nullptr) Awaited->StopAwaiting(*this);
  if (Attached != nullptr) Attached->Detach();
  if (!Chunk || Chunk.use_count() == 1) return;  // freeing it stops every channel playing it
  // The device keeps the sound: stop it here as freeing it would.
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == Chunk.get()) {
      Mix_HaltChannel(channel);
    }
  }
}

int TDDSDWaveData::PlaybackChannel() const {
  return Attached != nullptr ? Attached->Index() : LastChannel;
}

bool TDDSDWaveData::Playing() const {
  const int channel = PlaybackChannel();
  return Chunk && channel >= 0 && Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == Chunk.get();
}

void TDDSDWaveData::StopSound() {
  if (Playing()) Mix_HaltChannel(PlaybackChannel());
}

void TDDSDWaveData::PlaySound() {
  if (!Chunk) return;
  // Playing on the channel that plays it now restarts it from the beginning;
  // a sound without a channel of its own takes a free one.
  const int wanted = Playing() ? PlaybackChannel() : (Attached ? Attached->Index() : -1);
  const int channel = Mix_PlayChannel(wanted, Chunk.get(), 0);
  if (channel >= 0) LastChannel = channel;
}

TDDSDChannel::~TDDSDChannel() {
  Detach();
}

void TDDSDChannel::Attach(TDDSDWaveData& Wave) {
  if (Wave_ == &Wave) return;
  Detach();
  if (Wave.Attached != nullptr) Wave.Attached->Detach();
  Wave_ = &Wave;
  Wave.Attached = this;
}

void TDDSDChannel::Detach() {
  if (Wave_ == nullptr) return;
  // A playback still running here stays stoppable through the wave.
  Wave_->LastChannel = Index_;
  Wave_->Attached = nullptr;
  Wave_ = nullptr;
}

TDDSD::TDDSD(int ChannelCount, TOpening Opening) {
  for (int i = 0; i < ChannelCount; ++i) Channels.push_back(std::make_unique<TDDSDChannel>(i));
  if (Opening == TOpening::AtOnce) OpenDevice();
}

void TDDSD::OpenDevice() {
  if (Tried) return;
  Tried = true;
  std::string error;
  if (!LoadSoundLibraries(error)) {
    std::fprintf(stderr, "MIRSEL: no sound (%s); playing without sound\n", error.c_str());
  } else {
    Open = OpenMixer();
  }
  // Loaded in the order they were made; without a device they stay silent.
  std::vector<TAwaitingWave> awaiting = std::move(Awaiting);
  Awaiting.clear();
  for (TAwaitingWave& entry : awaiting) {
    entry.Wave->Awaited = nullptr;
    if (Open) entry.Wave->Chunk = ConvertWave(entry.FileName, entry.Bytes);
  }
  SetVolume(Volume_);
}

bool TDDSD::OpenMixer() {
  QuietAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "MIRSEL: no sound device (%s); playing without sound\n", SDL_GetError());
    return false;
  }
  // SDL converts to whatever the device takes; the mix stays in float.
  if (Mix_OpenAudioDevice(MixFrequency, MixFormat, MixChannels, MixBufferSamples, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    std::fprintf(stderr, "MIRSEL: no sound device (%s); playing without sound\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = MixFrequency, channels = MixChannels;
  Uint16 format = MixFormat;
  Mix_QuerySpec(&frequency, &format, &channels);
  // The format is kept (no change of it allowed above); the limiter reads floats.
  if (format == MixFormat) {
    Limiter = std::make_unique<TLimiter>(frequency, channels);
    Mix_SetPostMix(LimitMix, Limiter.get());
  }
  Mix_AllocateChannels(ChannelCount());
  return true;
}

void TDDSD::Await(TDDSDWaveData& Wave, const std::string& FileName) {
  TAwaitingWave entry{&Wave, FileName, {}};
  std::string error;
  // A missing file is told at once, as when the device is open.
  if (!ReadFileBytes(FileName, entry.Bytes, error)) SoundFileError(FileName, error);
  Awaiting.push_back(std::move(entry));
  Wave.Awaited = this;
}

void TDDSD::StopAwaiting(TDDSDWaveData& Wave) {
  std::erase_if(Awaiting, [&Wave](const TAwaitingWave& Entry) { return Entry.Wave == &Wave; });
  Wave.Awaited = nullptr;
}

void TDDSD::CheckWaveFile(const std::string& FileName) {
  if (std::string error; !RegularFileThere(FileName, error)) SoundFileError(FileName, error);
}

std::shared_ptr<Mix_Chunk> TDDSD::LoadWave(const std::string& FileName) {
  if (const auto kept = KeptSounds.find(FileName); kept != KeptSounds.end()) return kept->second;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(FileName, bytes, error)) SoundFileError(FileName, error);
  return ConvertWave(FileName, bytes);
}

std::shared_ptr<Mix_Chunk> TDDSD::ConvertWave(const std::string& FileName,
                                              std::span<const uint8_t> Bytes) {
  if (const auto kept = KeptSounds.find(FileName); kept != KeptSounds.end()) return kept->second;
  std::string error;
  TMixChunk decoded = DecodeWave(Bytes, error);
  if (!decoded) SoundFileError(FileName, error);
  std::shared_ptr<Mix_Chunk> chunk(decoded.release(), Mix_FreeChunk);
  if (KeepSounds) KeptSounds.emplace(FileName, chunk);
  return chunk;
}

TDDSD::~TDDSD() {
  KeptSounds.clear();
  Channels.clear();
  if (!Open) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TDDSD::SetVolume(int Percent) {
  Volume_ = std::clamp(Percent, 0, 100);
  if (Open) Mix_Volume(-1, static_cast<int>(std::lround(MIX_MAX_VOLUME * Volume_ / 100.0)));
}

TDDSDChannel& TDDSD::Channel(int Index) {
  if (Index < 0 || Index >= ChannelCount()) {
    std::fprintf(stderr, "MIRSEL: sound: channel %d is out of range\n", Index);
    std::fflush(stderr);
    std::abort();
  }
  return *Channels[Index];
}

}  // namespace platform
