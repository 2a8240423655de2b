#pragma once

#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/MusicStream.h"

namespace platform {

class TDDSD;

// Background music: MIDI files played looping in the mixer that TDDSD opened,
// through the platform's music stream (FluidSynth with the General MIDI
// soundfont). Never blocks the frame pump: a tune asked for while another
// fades out starts from Poll once the fade has ended. Without a sound device
// or a soundfont it plays nothing.
class TKbgmPlayer {
 public:
  // Fade times count in fifths of a second: 5 is a one-second fade.
  static constexpr int FadeUnitMs = 200;
  // The tunes' level at full music volume.
  static constexpr double MasteredGain = MusicMasteredGain;

  // When the synthesizer and its soundfont are loaded: at the first Play, or
  // only when OpenInBackground asks (the game asks once its first picture is
  // on screen, and a tune played before waits for them).
  enum class TOpening { OnFirstPlay, WhenAsked };

  explicit TKbgmPlayer(TDDSD& DDSD, TOpening Opening = TOpening::OnFirstPlay);
  ~TKbgmPlayer();
  TKbgmPlayer(const TKbgmPlayer&) = delete;
  TKbgmPlayer& operator=(const TKbgmPlayer&) = delete;

  // Reads Name + ".mid" once, checks it and keeps it under Name. A missing
  // file is not loaded, silently; a file that is no regular file (a pipe, a
  // device, a folder) or fails the tune check is not loaded, with one line on
  // stderr naming it; without a soundfont nothing is loaded either, and the
  // first such failure is said once on stderr. Returns whether the tune is
  // loaded.
  bool Load(const std::string& Name);
  bool Loaded(const std::string& Name) const;

  // Plays a loaded tune looping from its beginning, stopping the one playing.
  // During a fade-out the tune waits for the fade to end. A name that was not
  // loaded plays nothing but still stops the tune playing (a fade-out under
  // way runs to its end).
  void Play(const std::string& Name);

  // FadeTime 0 stops at once (a waiting tune is dropped); otherwise the music
  // fades out over FadeTime x FadeUnitMs milliseconds.
  void Stop(int FadeTime = 0);

  // Once per idle pass: starts a tune that waited for a fade or for the
  // synthesizer.
  void Poll();

  // Loads the synthesizer and its soundfont on a thread of their own; Poll
  // then starts the tune asked for meanwhile. Does nothing the second time.
  void OpenInBackground();

  // The music's volume in percent of the level the tunes were mastered at
  // (100, the default); clamped to 0..100.
  void SetVolume(int Percent);
  int Volume() const { return Volume_; }

  // The synthesizer and its soundfont are being loaded on their thread.
  bool SynthesizerLoading() const { return State == TState::Opening; }

  // The tune playing or waiting to play; empty for none.
  const std::string& Current() const { return Current_; }
  bool Fading() const;
  // Music is actually heard (not waiting, not silent).
  bool Playing() const;

 private:
  enum class TState { Closed, Opening, Open, Failed };

  // Whether the sound device is open; if not, the player fails, silently.
  bool DeviceOpen();
  void OpenNow();
  void Opened(bool Ok, const std::string& Error);
  void Start(const std::string& Name);
  // False, having said why, when the file cannot be played.
  bool ReadTune(const std::string& FileName, std::vector<uint8_t>& Bytes);
  static void ReportBroken(const std::string& FileName, const std::string& Why);
  // Reads a tune kept unread until it first plays; false if it cannot be played.
  bool AddUnread(const std::string& Name);
  void ReportOnce(const std::string& Message);

  TDDSD& DDSD;
  std::unique_ptr<TMusicStream> Stream;  // none without a sound device
  TOpening Opening;
  TState State = TState::Closed;
  std::future<bool> Loading;
  std::string LoadingError;  // written by the loading thread, read once it is done
  int Volume_ = 100;
  bool Reported = false;
  bool Waiting = false;
  std::string Current_;
  std::set<std::string> Tunes;
  std::set<std::string> Unread;  // loaded, to be read when first played
};

}  // namespace platform
