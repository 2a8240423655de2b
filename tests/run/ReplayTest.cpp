#include "run/Replay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <variant>

#include "game/GameMain.h"
#include "game/GameTitle.h"
#include "run/StateChecksum.h"
#include "support/GameDriver.h"

namespace {

using testing_support::TGameDriver;

std::filesystem::path TempFile() {
  return std::filesystem::temp_directory_path() /
         ("mirsel_replay_test_" + std::to_string(std::random_device()()) + ".mrp");
}

void WindowEvent(SDL_WindowEventID Event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(Event);
  SDL_PushEvent(&e);
}

// A run on the title: the cursor goes down and back up, the window loses the
// focus (which pauses), F1 and F2 are pressed, the mouse moves and clicks
// with the cursor on the unused menu item.
struct TRecorded {
  run::TReplay Replay;
  uint64_t FinalChecksum = 0;
  int32_t Cursor = 0;
};

TRecorded RecordTitleRun() {
  const auto file = TempFile();
  TRecorded result;
  {
    TGameDriver driver;
    run::TReplayRecorder recorder(std::make_unique<run::TReplayWriter>(file));
    driver.Form->InputSource = &recorder;
    recorder.Begin(platform::RandSeed(), "test");
    driver.Frames(5);
    for (int i = 0; i < 2; ++i) {
      driver.Key(SDL_SCANCODE_DOWN, true);
      driver.Frames(3);
      driver.Key(SDL_SCANCODE_DOWN, false);
      driver.Frames(4);
    }
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    driver.Frames(3);  // passes without frames: the window is inactive
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    driver.Frames(10);
    driver.FunctionKey(SDLK_F1);
    driver.Frames(2);
    driver.FunctionKey(SDLK_F2);  // ends the pause
    driver.MouseMotion(13, -4);
    driver.Frames(70);
    driver.Mouse(SDL_BUTTON_LEFT, true);  // item 2: does nothing
    driver.Frames(3);
    driver.Mouse(SDL_BUTTON_LEFT, false);
    driver.Frames(40);
    EXPECT_FALSE(driver.Main().Paused);
    EXPECT_TRUE(driver.Main().ShowFps);
    // A recording takes the pads as they are.
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    recorder.Finish(driver.Main());
    result.FinalChecksum = run::GameStateChecksum(driver.Main());
    result.Cursor = driver.Main().Title->Cursor;
    driver.Form->InputSource = nullptr;
  }
  auto loaded = run::LoadReplay(file);
  std::filesystem::remove(file);
  EXPECT_TRUE(std::holds_alternative<run::TReplay>(loaded));
  if (auto* replay = std::get_if<run::TReplay>(&loaded)) result.Replay = std::move(*replay);
  return result;
}

// Plays Replay in a fresh game until the player stops it.
struct TPlayed {
  bool Diverged = false;
  bool Complete = false;
  bool CutShort = false;
  uint32_t Frames = 0;
  uint64_t FinalChecksum = 0;
  int32_t Cursor = 0;
  std::string Report;
};

TPlayed Play(run::TReplay Replay) {
  TGameDriver driver;
  run::TReplayPlayer player(std::move(Replay));
  driver.Form->InputSource = &player;
  player.Begin(driver.Main());
  // Real input meanwhile is ignored: the recording decides.
  driver.Key(SDL_SCANCODE_UP, true);
  driver.FunctionKey(SDLK_F2);
  for (int pass = 0; pass < 10000 && !driver.Application.Terminated(); ++pass) driver.Frame();
  // The recording stands in for the pads: no joystick is even opened.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
  TPlayed played{player.Diverged(),
                 player.Complete(),
                 player.CutShort(),
                 player.Frames(),
                 run::GameStateChecksum(driver.Main()),
                 driver.Main().Title->Cursor,
                 player.Report()};
  driver.Form->InputSource = nullptr;
  return played;
}

TEST(ReplayTest, ARecordedRunPlaysBackIdentically) {
  const TRecorded recorded = RecordTitleRun();
  const run::TReplay& replay = recorded.Replay;
  ASSERT_TRUE(replay.Ended);
  ASSERT_GE(replay.Frames.size(), 130u);
  EXPECT_EQ(replay.Checksums.size(), replay.Frames.size() / 60 + 1);
  // The focus loss is recorded with the frame after it, and the cursor moved.
  int inactive = 0;
  for (const auto& f : replay.Frames) inactive += f.Inactive;
  EXPECT_EQ(inactive, 1);
  EXPECT_EQ(recorded.Cursor, 2);

  const TPlayed played = Play(replay);
  EXPECT_FALSE(played.Diverged) << played.Report;
  EXPECT_TRUE(played.Complete) << played.Report;
  EXPECT_FALSE(played.CutShort) << played.Report;
  EXPECT_EQ(played.Frames, replay.Frames.size());
  EXPECT_EQ(played.FinalChecksum, recorded.FinalChecksum);
  EXPECT_EQ(played.Cursor, recorded.Cursor);
  EXPECT_NE(played.Report.find("checksums matched"), std::string::npos) << played.Report;
}

TEST(ReplayTest, AChangedInputIsCaughtAtTheNextChecksum) {
  run::TReplay replay = RecordTitleRun().Replay;
  ASSERT_GT(replay.Frames.size(), 100u);
  // F1 on frame 70, which the recorded run never had: the frame rate shows.
  replay.Frames[69].FunctionKeys |= 1;
  const TPlayed played = Play(replay);
  EXPECT_TRUE(played.Diverged);
  EXPECT_EQ(played.Frames, 120u);
  EXPECT_NE(played.Report.find("diverged at frame 120"), std::string::npos) << played.Report;
}

TEST(ReplayTest, ALostFocusPausesTheReplayAsItPausedTheRun) {
  run::TReplay replay = RecordTitleRun().Replay;
  // Without the recorded focus loss the pause never comes, and F2 then pauses
  // instead of resuming: the state differs.
  for (auto& f : replay.Frames) f.Inactive = false;
  EXPECT_TRUE(Play(replay).Diverged);
}

TEST(ReplayTest, ARecordingWithoutItsEndPlaysButIsCutShort) {
  run::TReplay replay = RecordTitleRun().Replay;
  replay.Checksums.pop_back();
  replay.Ended = false;
  const TPlayed played = Play(replay);
  EXPECT_FALSE(played.Diverged);
  EXPECT_TRUE(played.Complete);
  EXPECT_TRUE(played.CutShort);
  EXPECT_NE(played.Report.find("cut short"), std::string::npos) << played.Report;
}

TEST(ReplayTest, ARecordingWithoutFramesEndsAtOnce) {
  run::TReplay replay;
  const TPlayed played = Play(replay);
  EXPECT_FALSE(played.Diverged);
  EXPECT_EQ(played.Frames, 0u);
}

}  // namespace
