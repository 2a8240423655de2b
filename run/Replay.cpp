/*
 * Records a run as a header, one input per frame, a state checksum every few frames and an end
 * record, and plays such a recording back. Playback stops at the first checksum that differs or at
 * the last frame. Both classes answer the same hooks, WindowActive, InputRead and FrameEnd. The
 * recorder writes through its writer. The player puts each recorded frame's input in place of the
 * devices' and checks checksums whenever its frame count reaches a recorded one.
 */
#include "run/Replay.h"

#include <cinttypes>
#include <cstdio>

#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/system/Random.h"
#include "run/FrameInput.h"
#include "run/StateChecksum.h"

namespace run {

namespace {

// Sixteen lowercase hex digits, zero-padded, so reported checksums line up; twenty bytes hold them
// and the terminator.
std::string Hex(uint64_t Value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, Value);
  return text;
}

}  // namespace

TReplayRecorder::TReplayRecorder(std::unique_ptr<TReplayWriter> AWriter)
    : Writer(std::move(AWriter)) {}

void TReplayRecorder::Begin(uint64_t Seed, const std::string& GameVersion) {
  Writer->WriteHeader(Seed, GameVersion);
}

void TReplayRecorder::Finish(const game::TGameMain& GameMain) {
  Writer->WriteEnd({Frames_, GameStateChecksum(GameMain)});
}

bool TReplayRecorder::WindowActive(bool Active) {
  // The pause this causes takes effect in the next frame that runs.
  if (!Active) InactiveSinceFrame = true;
  return Active;
}

void TReplayRecorder::InputRead(game::TGameMain& GameMain) {
  TFrameInput input = CaptureInput(GameMain);
  input.Inactive = InactiveSinceFrame;
  InactiveSinceFrame = false;
  Writer->WriteFrame(input);
}

void TReplayRecorder::FrameEnd(game::TGameMain& GameMain) {
  // After a write error the file keeps the frames before it, and no more.
  if (!Error().empty()) return;
  ++Frames_;
  // Counted after this frame's increment: with an interval of 60, checksums go out after frames
  // 60, 120, and so on, and none for frame 0.
  if (Frames_ % ReplayChecksumInterval == 0) {
    Writer->WriteChecksum({Frames_, GameStateChecksum(GameMain)});
  }
}

TReplayPlayer::TReplayPlayer(TReplay AReplay) : Replay(std::move(AReplay)) {}

void TReplayPlayer::Begin(game::TGameMain& GameMain) {
  // Seeding before the first Verify makes the generator start as the recorded run did, so a
  // checksum recorded at frame 0 can already match.
  platform::SetRandSeed(Replay.Seed);
  Verify(GameMain);
  if (!Stopped && Complete()) Stop(GameMain);  // a recording without a single frame
}

bool TReplayPlayer::WindowActive(bool Active) {
  static_cast<void>(Active);  // the recording decides, not this window
  if (Stopped || Complete()) return false;
  // The recorded run lost the window before this frame: pause once, as it did.
  if (Replay.Frames[Frames_].Inactive && !InactiveGiven) {
    InactiveGiven = true;
    return false;
  }
  return true;
}

void TReplayPlayer::InputRead(game::TGameMain& GameMain) {
  if (Complete()) return;
  ApplyInput(GameMain, Replay.Frames[Frames_]);
  InactiveGiven = false;
}

void TReplayPlayer::FrameEnd(game::TGameMain& GameMain) {
  if (Stopped || Complete()) return;
  ++Frames_;
  Verify(GameMain);
  if (!Stopped && Complete()) Stop(GameMain);
}

void TReplayPlayer::Verify(game::TGameMain& GameMain) {
  // Every checksum recorded for the current frame is checked; the first mismatch keeps both
  // values, marks divergence and stops the game.
  while (!Stopped && NextChecksum < Replay.Checksums.size() &&
         Replay.Checksums[NextChecksum].Frame == Frames_) {
    const uint64_t found = GameStateChecksum(GameMain);
    const uint64_t expected = Replay.Checksums[NextChecksum++].Value;
    if (found == expected) {
      ++ChecksumsMatched;
      continue;
    }
    Diverged_ = true;
    Expected = expected;
    Found = found;
    Stop(GameMain);
  }
}

void TReplayPlayer::Stop(game::TGameMain& GameMain) {
  Stopped = true;
  GameMain.Form.Application.Terminate();
}

std::string TReplayPlayer::Report() const {
  const std::string frames = std::to_string(Frames_) + " of " + std::to_string(TotalFrames());
  if (Diverged_) {
    return "replay diverged at frame " + std::to_string(Frames_) + ": game state " + Hex(Found) +
           ", recorded " + Hex(Expected);
  }
  std::string report =
      "replayed " + frames + " frames, " + std::to_string(ChecksumsMatched) + " checksums matched";
  // Divergence is reported first; otherwise an unfinished replay says it stopped early, and a
  // finished one notes a missing end record.
  if (!Complete()) return report + " (stopped before the end)";
  if (CutShort()) report += " (the recording was cut short: it has no end record)";
  return report;
}

}  // namespace run
