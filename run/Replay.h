#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/InputSource.h"
#include "run/ReplayFile.h"

namespace run {

// Records a run as it is played: the generator's seed, then every frame's
// input as the game read it, and a checksum of the game state every
// ReplayChecksumInterval frames.
class TReplayRecorder : public game::TInputSource {
 public:
  explicit TReplayRecorder(std::unique_ptr<TReplayWriter> Writer);

  // Once the game is set up and its generator seeded, before the first frame.
  void Begin(uint64_t Seed, const std::string& GameVersion);
  // The run is over (Escape, the close box, the title's exit item).
  void Finish(const game::TGameMain& GameMain);

  bool WindowActive(bool Active) override;
  void InputRead(game::TGameMain& GameMain) override;
  void FrameEnd(game::TGameMain& GameMain) override;

  // The frames recorded: those run, or those before a write error.
  uint32_t Frames() const { return Frames_; }
  // Why the file could not be written; empty while all is well. Recording
  // stops at the first error; the game does not.
  const std::string& Error() const { return Writer->Error(); }

 private:
  std::unique_ptr<TReplayWriter> Writer;
  uint32_t Frames_ = 0;
  bool InactiveSinceFrame = false;
};

// Plays a recorded run back: the recorded input replaces the devices', the
// window counts as active exactly when it did, and the game state is checked
// against the recorded checksums. The run ends with the recording, or at the
// first checksum that differs.
class TReplayPlayer : public game::TInputSource {
 public:
  explicit TReplayPlayer(TReplay AReplay);

  // Once the game is set up, before the first frame: seeds the generator.
  void Begin(game::TGameMain& GameMain);

  bool WindowActive(bool Active) override;
  void InputRead(game::TGameMain& GameMain) override;
  void FrameEnd(game::TGameMain& GameMain) override;
  // The recording holds the pads' input.
  bool PadsWanted() const override { return false; }

  uint32_t Frames() const { return Frames_; }
  uint32_t TotalFrames() const { return static_cast<uint32_t>(Replay.Frames.size()); }
  bool Diverged() const { return Diverged_; }
  // Every recorded frame ran.
  bool Complete() const { return Frames_ == TotalFrames(); }
  // Every recorded frame ran, but the recording has no end record (a full
  // disk, a killed recorder, a truncated copy): it may have lost frames.
  bool CutShort() const { return Complete() && !Replay.Ended; }
  // One line on how the replay went.
  std::string Report() const;

 private:
  // Compares the checksums recorded for the present frame; stops the run on a difference.
  void Verify(game::TGameMain& GameMain);
  void Stop(game::TGameMain& GameMain);

  TReplay Replay;
  uint32_t Frames_ = 0;
  size_t NextChecksum = 0;
  uint32_t ChecksumsMatched = 0;
  bool InactiveGiven = false;
  bool Stopped = false;
  bool Diverged_ = false;
  uint64_t Expected = 0;
  uint64_t Found = 0;
};

}  // namespace run
