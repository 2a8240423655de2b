#pragma once

#include <map>
#include <memory>
#include <string>

typedef struct _Mix_Music Mix_Music;

namespace platform {

class TDDSD;

// Background music: MIDI files played looping through the mixer that TDDSD
// opened (FluidSynth with the General MIDI soundfont). Never blocks the frame
// pump: a tune asked for while another fades out starts from Poll once the
// fade has ended. Without a sound device or a soundfont it plays nothing.
class TKbgmPlayer {
 public:
  // Fade times count in fifths of a second: 5 is a one-second fade.
  static constexpr int FadeUnitMs = 200;
  // The synthesizer's gain at full music volume: the loudest passages of the
  // tunes played alone peak near -13 dBFS, under the warnings and the
  // fighter's damage, and leave room for the effects. (FluidSynth's own
  // default is 0.2; SDL_mixer's full volume is 1.2.)
  static constexpr double MasteredGain = 0.35;

  explicit TKbgmPlayer(TDDSD& DDSD);
  ~TKbgmPlayer();
  TKbgmPlayer(const TKbgmPlayer&) = delete;
  TKbgmPlayer& operator=(const TKbgmPlayer&) = delete;

  // Loads Name + ".mid" under Name. A missing file is not loaded, silently; a
  // file that fails the tune check is not loaded, with one line on stderr
  // naming it; a file the synthesizer cannot play (no soundfont) is not
  // loaded either, and the first such failure is said once on stderr.
  // Returns whether the tune is loaded.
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

  // Once per idle pass: starts a tune that waited for a fade.
  void Poll();

  // The music's volume in percent of the level the tunes were mastered at
  // (100, the default); clamped to 0..100.
  void SetVolume(int Percent);
  int Volume() const { return Volume_; }

  // The tune playing or waiting to play; empty for none.
  const std::string& Current() const { return Current_; }
  bool Fading() const;
  // Music is actually heard (not waiting, not silent).
  bool Playing() const;

 private:
  struct TMusicFree {
    void operator()(Mix_Music* Music) const;
  };

  void Start(const std::string& Name);
  void ReportOnce(const std::string& Message);

  bool Enabled = false;
  int Volume_ = 100;
  bool Reported = false;
  bool Waiting = false;
  std::string Current_;
  std::map<std::string, std::unique_ptr<Mix_Music, TMusicFree>> Tunes;
};

}  // namespace platform
