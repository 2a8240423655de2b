#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class TDDSD;
class TLimiter;
class TDDSDChannel;

// Wave data loaded once from a RIFF WAVE file, in the device's format (the
// mixer converts the file's own rate and format, so it keeps its pitch).
// Without a sound device nothing is loaded and every call does nothing.
class TDDSDWaveData {
 public:
  // A file that is missing or not a readable WAVE file ends the program when
  // a sound device is open; the message names the file and the reason.
  TDDSDWaveData(TDDSD& DDSD, const std::string& FileName);
  virtual ~TDDSDWaveData();
  TDDSDWaveData(const TDDSDWaveData&) = delete;
  TDDSDWaveData& operator=(const TDDSDWaveData&) = delete;

  // Stops the sound if it is playing.
  void StopSound();
  // Plays the sound once from its beginning, cutting off a playback of it
  // still running. No allocation, no file access.
  void PlaySound();

  bool HasBuffer() const { return Chunk != nullptr; }
  bool Playing() const;

 private:
  friend class TDDSDChannel;
  friend class TDDSD;

  // The mixer channel the sound plays on: its attached channel, else the one
  // its last playback took; -1 for none.
  int PlaybackChannel() const;

  // Shared with the device while it keeps the file's sound.
  std::shared_ptr<Mix_Chunk> Chunk;
  TDDSDChannel* Attached = nullptr;
  int LastChannel = -1;
  // The device this wave waits for, made before it opened; null once loaded.
  TDDSD* Awaited = nullptr;
};

// One of the device's playback channels; a wave attached to it plays there,
// so each attached sound has a channel of its own.
class TDDSDChannel {
 public:
  explicit TDDSDChannel(int Index) : Index_(Index) {}
  ~TDDSDChannel();
  TDDSDChannel(const TDDSDChannel&) = delete;
  TDDSDChannel& operator=(const TDDSDChannel&) = delete;

  // Replaces the wave attached before; a playback of that one runs to its end
  // unless the new wave is played here meanwhile.
  void Attach(TDDSDWaveData& Wave);
  void Detach();

  int Index() const { return Index_; }
  const TDDSDWaveData* Wave() const { return Wave_; }

 private:
  int Index_;
  TDDSDWaveData* Wave_ = nullptr;
};

// The sound device with its playback channels, over SDL2_mixer. Opens the
// audio device in its constructor, or when asked; without one the game runs
// silently. The channels and the music are summed in float and pass a limiter
// last, so no number of sounds at once drives the output into clipping.
class TDDSD {
 public:
  static constexpr int DefaultChannelCount = 32;

  // When the device opens: at once, or only when OpenDevice asks (the game
  // asks once its first picture is on screen; nothing sounds before).
  enum class TOpening { AtOnce, WhenAsked };

  explicit TDDSD(int ChannelCount = DefaultChannelCount, TOpening Opening = TOpening::AtOnce);
  ~TDDSD();
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  // Opens the device, the first time only. Waves made before are loaded now,
  // and a broken one ends the program here.
  void OpenDevice();

  // The device is open and sounds are heard.
  bool Initialized() const { return Open; }
  // The device has not been asked to open yet (and may yet be).
  bool OpeningAwaited() const { return !Tried; }

  // The effects' volume in percent of the level they were mastered at (100,
  // the default: every sample as the file has it); clamped to 0..100.
  void SetVolume(int Percent);
  int Volume() const { return Volume_; }

  int ChannelCount() const { return static_cast<int>(Channels.size()); }
  // Index 0..ChannelCount()-1; anything else ends the program.
  TDDSDChannel& Channel(int Index);

  // The sound of a WAVE file, in the device's format. With KeepSounds each
  // file is decoded once for as long as the device is open: for tools that
  // start many games on one device (the game loads each file once anyway).
  std::shared_ptr<Mix_Chunk> LoadWave(const std::string& FileName);
  // Ends the program as LoadWave would when FileName is not there as a regular
  // file; only looks at it, reads nothing.
  static void CheckWaveFile(const std::string& FileName);
  bool KeepSounds = false;

 private:
  friend class TDDSDWaveData;

  // A wave's file, read when the wave was made, waiting for the device's format.
  struct TAwaitingWave {
    TDDSDWaveData* Wave;
    std::string FileName;
    std::vector<uint8_t> Bytes;
  };

  bool OpenMixer();
  void Await(TDDSDWaveData& Wave, const std::string& FileName);
  void StopAwaiting(TDDSDWaveData& Wave);
  // The file's sound in the device's format; with KeepSounds, the one kept.
  std::shared_ptr<Mix_Chunk> ConvertWave(const std::string& FileName,
                                         std::span<const uint8_t> Bytes);

  bool Tried = false;
  bool Open = false;
  std::vector<TAwaitingWave> Awaiting;
  int Volume_ = 100;
  std::unique_ptr<TLimiter> Limiter;  // on the mixed output; used on the audio thread only
  std::vector<std::unique_ptr<TDDSDChannel>> Channels;
  std::map<std::string, std::shared_ptr<Mix_Chunk>> KeptSounds;
};

}  // namespace platform
