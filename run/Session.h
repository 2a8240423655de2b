#pragma once

#include <memory>
#include <string>

#include "game/InputSource.h"
#include "run/RunOptions.h"
#include "run/RunStats.h"

namespace game {
class TMainForm;
}  // namespace game

namespace platform {
class TApplication;
class TSystemClock;
}  // namespace platform

namespace run {

class THeadlessClock;
class TReplayPlayer;
class TReplayRecorder;

// Exit statuses of a run: 0 when it went as asked, 2 for a bad command line
// or replay file (before anything opens).
// A replay diverged or was cut short, or a file could not be written.
inline constexpr int kExitRunFailed = 1;

// What a run with options adds to the game's frames: the recording or the
// replay, the frame limit, the screenshots and the figures.
class TRunSession : public game::TInputSource {
 public:
  TRunSession(const TRunOptions& Options, std::unique_ptr<TReplayRecorder> Recorder,
              std::unique_ptr<TReplayPlayer> Player);
  ~TRunSession() override;

  // Once the game is set up, before its first frame.
  void Begin(game::TMainForm& Form);
  // The pump, timed when the figures are asked for.
  void Pump(game::TMainForm& Form, bool& Done);
  // Once the run is over, before the game is taken down; returns the exit status.
  int Finish(game::TMainForm& Form);

  bool WindowActive(bool Active) override;
  void InputRead(game::TGameMain& GameMain) override;
  void FrameEnd(game::TGameMain& GameMain) override;
  bool PadsWanted() const override;

  uint32_t Frames() const { return Frames_; }
  TRunStats Stats;

 private:
  void TakeScreenshots(game::TGameMain& GameMain);
  // Says once that the recording failed, the first time it has.
  void CheckRecording();

  TRunOptions Options;
  std::unique_ptr<TReplayRecorder> Recorder;
  std::unique_ptr<TReplayPlayer> Player;
  uint32_t Frames_ = 0;
  bool Failed = false;
  bool RecordingFailed = false;
};

// Runs the game as the options say, from opening its window to closing it,
// and returns the program's exit status. Without options this is ordinary
// play, exactly as the game always runs, writing nothing.
int RunGame(const TRunOptions& Options);

// The part of RunGame once SDL has started in the game's folder, with the
// replay and the recording open: opens the game, plays the run, closes it.
int PlayRun(platform::TApplication& Application, const TRunOptions& Options,
            std::unique_ptr<TReplayRecorder> Recorder, std::unique_ptr<TReplayPlayer> Player);

// The part of PlayRun once the game is open, on a form whose clock is
// HeadlessClock in a headless run and SystemClock otherwise: plays the run
// and returns the exit status. The game is left as the run ended it.
int PlayGame(game::TMainForm& Form, const TRunOptions& Options,
             std::unique_ptr<TReplayRecorder> Recorder, std::unique_ptr<TReplayPlayer> Player,
             THeadlessClock& HeadlessClock, platform::TSystemClock& SystemClock);

}  // namespace run
