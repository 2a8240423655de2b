#include <SDL.h>
#include <gtest/gtest.h>

#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "support/GameFolder.h"

namespace {

class TFakeClock : public platform::TClock {
 public:
  uint32_t Now = 1000;
  uint32_t Milliseconds() const override { return Now; }
  void SleepUntil(uint32_t Due) override { Now = Due; }
};

// The real game in its window, driven pass by pass with a clock the test sets.
class FramePumpTest : public ::testing::Test {
 protected:
  testing_support::TGameFolder Folder;
  TFakeClock Clock;
  platform::TApplication Application;
  game::TMainForm Form{Application, Clock};

  // One idle pass at the given time; true when it ran a frame.
  bool PassAt(uint32_t Time) {
    Clock.Now = Time;
    const uint32_t before = Form.LastFrameTime;
    bool done = true;
    Form.AppIdle(done);
    EXPECT_FALSE(done);
    return Form.LastFrameTime != before;
  }
  void Press(int32_t Key) { Form.FormKeyDown(Key); }
};

TEST_F(FramePumpTest, FramesStartSixteenMillisecondsApartWithoutCatchUp) {
  EXPECT_TRUE(PassAt(1000));
  EXPECT_FALSE(PassAt(1015));
  EXPECT_TRUE(PassAt(1016));
  // That frame took 40 ms: the next runs on the very next pass, and the one
  // after is due 16 ms after that start, not earlier.
  EXPECT_TRUE(PassAt(1056));
  EXPECT_FALSE(PassAt(1057));
  EXPECT_FALSE(PassAt(1071));
  EXPECT_TRUE(PassAt(1072));
}

TEST_F(FramePumpTest, TwoPressesWithinOnePeriodToggleOnce) {
  PassAt(1000);
  Press(platform::VK_F1 + 1);  // F2
  Press(platform::VK_F1 + 1);
  EXPECT_FALSE(PassAt(1010));
  EXPECT_FALSE(Form.GameMain->Paused);
  EXPECT_TRUE(PassAt(1016));
  EXPECT_TRUE(Form.GameMain->Paused);
  EXPECT_TRUE(PassAt(1032));
  EXPECT_TRUE(Form.GameMain->Paused);
}

TEST_F(FramePumpTest, LatchesAreClearedOnlyAfterAFrameReadThem) {
  PassAt(1000);
  Press(platform::VK_F1 + 4);  // F5: latched, nothing acts on it
  PassAt(1005);
  EXPECT_TRUE(Form.FunctionKeys[5]);
  // While the window is inactive no frame runs and the latch stays.
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
  Application.ProcessMessages();
  bool done = true;
  Clock.Now = 1100;
  Form.AppIdle(done);
  EXPECT_TRUE(done);  // sleep until messages arrive
  EXPECT_TRUE(Form.GameMain->Paused);
  EXPECT_TRUE(Form.FunctionKeys[5]);

  event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&event);
  Application.ProcessMessages();
  EXPECT_TRUE(PassAt(1200));
  EXPECT_FALSE(Form.FunctionKeys[5]);
  EXPECT_TRUE(Form.GameMain->Paused);  // still paused until F2
}

TEST_F(FramePumpTest, FunctionKeysActOnTheModeAndThePause) {
  PassAt(1000);
  Press(platform::VK_F1);  // F1 while paused: toggles, shown later
  Press(platform::VK_F1 + 1);
  PassAt(1016);
  EXPECT_TRUE(Form.GameMain->ShowFps);
  EXPECT_TRUE(Form.GameMain->Paused);
  Press(platform::VK_F1 + 2);  // F3 ends the pause and restarts the title
  PassAt(1032);
  EXPECT_FALSE(Form.GameMain->Paused);
  EXPECT_EQ(Form.GameMain->Mode, game::ModeTitle);
  Press(platform::VK_ESCAPE);
  EXPECT_TRUE(Application.Terminated());
}

}  // namespace
