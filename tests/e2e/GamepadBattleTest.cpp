// A game played with nothing but a gamepad: SDL's virtual game controller
// plugged into the real game, which is recorded and then replayed by the
// game program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <variant>

#include "game/GameBattle.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Sight.h"
#include "game/GameTitle.h"
#include "platform/input/DDIDEX.h"
#include "platform/system/Random.h"
#include "run/Replay.h"
#include "support/GameDriver.h"
#include "support/Shell.h"
#include "tests/platform/input/JoystickFixture.h"

namespace {

namespace fs = std::filesystem;
using joystick_fixture::PadLeftTrigger;
using joystick_fixture::PadLeftX;
using joystick_fixture::PadLeftY;
using joystick_fixture::PadRightTrigger;
using joystick_fixture::PadRightX;
using joystick_fixture::PadRightY;
using joystick_fixture::TVirtualStick;
using platform::TVector2;

float Length(TVector2 V) {
  return std::sqrt(V.X * V.X + V.Y * V.Y);
}

Sint16 AxisValue(float Push) {
  return static_cast<Sint16>(std::lround(std::clamp(Push, -1.0f, 1.0f) * 32767));
}

// A player with a gamepad in hand, looking at the screen: pushes the right
// stick to bring the sight to where it wants it, as far as the game's
// default aim speed and dead zone allow in a frame.
class TPadPlayer {
 public:
  TPadPlayer(testing_support::TGameDriver& ADriver, TVirtualStick& APad)
      : Driver(ADriver), Pad(APad) {}

  game::TGameBattle& Battle() { return *Driver.Main().Battle; }

  void AimAt(TVector2 Want) {
    const TVector2 sight = Battle().Sight->Position;
    const TVector2 delta{Want.X - sight.X, Want.Y - sight.Y};
    const float length = Length(delta);
    if (length < 1) {
      Pad.Axis(PadRightX, 0);
      Pad.Axis(PadRightY, 0);
      return;
    }
    // Motion is 16 units a frame times the square of the push past 20 percent.
    const float push = 0.2f + 0.8f * std::sqrt(std::min(length, 16.0f) / 16.0f);
    Pad.Axis(PadRightX, AxisValue(push * delta.X / length));
    Pad.Axis(PadRightY, AxisValue(push * delta.Y / length));
  }

  // The nearest enemy ship, relative to the fighter; none when there is none.
  bool NearestEnemy(TVector2& Nearest) {
    float best = std::numeric_limits<float>::max();
    const auto look = [&](const auto& Ships) {
      for (const auto& ship : Ships) {
        if (!ship->Finished && Length(ship->Position) < best) {
          best = Length(ship->Position);
          Nearest = ship->Position;
        }
      }
    };
    look(Battle().Enemy->Enemies0);
    look(Battle().Enemy->Enemies1);
    look(Battle().Enemy->Enemies2);
    return best < std::numeric_limits<float>::max();
  }

  // The sight 220 pixels out toward the nearest ship, the fighter flown at
  // it with the left stick when it is far.
  void Hunt() {
    TVector2 target{0, -220};
    if (NearestEnemy(target)) {
      const float length = Length(target);
      const bool far = length > 500;
      Pad.Axis(PadLeftX, far ? AxisValue(target.X / length) : 0);
      Pad.Axis(PadLeftY, far ? AxisValue(target.Y / length) : 0);
      target = {target.X / length * 220, target.Y / length * 220};
    }
    AimAt(target);
  }

  // Ships destroyed so far: they stay in their lists, finished, until the
  // next frame moves them.
  int32_t CountDestroyed() {
    const auto count = [](const auto& Ships) {
      return std::count_if(Ships.begin(), Ships.end(), [](const auto& s) { return s->Finished; });
    };
    return static_cast<int32_t>(count(Battle().Enemy->Enemies0) + count(Battle().Enemy->Enemies1) +
                                count(Battle().Enemy->Enemies2));
  }

  void Frame() {
    Driver.Frame();
    Destroyed += CountDestroyed();
  }

  // A press and release that both come between two frames.
  void Tap(const std::function<void(bool)>& Control) {
    Control(true);
    SDL_PumpEvents();
    Control(false);
  }

  testing_support::TGameDriver& Driver;
  TVirtualStick& Pad;
  int32_t Destroyed = 0;
};

using testing_support::Shell;
using testing_support::TResult;

TEST(GamepadBattleTest, AGamepadAlonePlaysABattleAndItsRecordingReplays) {
  const fs::path file = fs::temp_directory_path() /
                        ("mirsel_gamepad_" + std::to_string(std::random_device()()) + ".mrp");
  {
    testing_support::TGameDriver driver;
    // Plugged in before the game starts its joysticks (after its first
    // picture), as a player's pad is.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    TVirtualStick pad = TVirtualStick::Pad();
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    run::TReplayRecorder recorder(std::make_unique<run::TReplayWriter>(file));
    driver.Form->InputSource = &recorder;
    // The game seeds its generator from the clock; one fixed battle instead.
    platform::SetRandSeed(0x9AD0BA771Eull);
    recorder.Begin(platform::RandSeed(), "test");
    TPadPlayer player(driver, pad);
    const auto button = [&pad](SDL_GameControllerButton Button) {
      return [&pad, Button](bool Down) { pad.Button(Button, Down); };
    };
    const auto trigger = [&pad](int Axis) {
      return [&pad, Axis](bool Down) { pad.Trigger(Axis, Down ? 32767 : 0); };
    };
    driver.Frames(3);
    ASSERT_EQ(driver.Form->DDIDEX->JoystickCount(), 1);

    // The title: the direction pad moves the cursor down and back up to
    // ENDLESS, the south button starts it.
    for (bool down : {true, false}) {
      player.Tap(button(down ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP));
      driver.Frames(1);
      EXPECT_EQ(driver.Main().Title->Cursor, down ? 1 : 0);
      driver.Frames(2);
    }
    player.Tap(button(SDL_CONTROLLER_BUTTON_A));
    driver.Frames(2);
    ASSERT_EQ(driver.Main().Mode, game::ModeBattle);
    ASSERT_FALSE(player.Battle().ShotOnly);
    game::TFighter& fighter = *player.Battle().Fighter;

    // Bolts, with the right trigger held, at the ships as they come.
    bool fired = false;
    trigger(PadRightTrigger)(true);
    for (int i = 0; i < 3000 && player.Destroyed < 3; ++i) {
      player.Hunt();
      player.Frame();
      fired |= fighter.WeaponState == 1;
    }
    EXPECT_TRUE(fired);
    EXPECT_GE(player.Destroyed, 3) << "ships shot down";
    trigger(PadRightTrigger)(false);
    player.Frame();

    // The blaster: a tap of the trigger, shorter than a frame, and the
    // south button pressed again at once and held until the beam fires.
    for (int i = 0; i < 5; ++i) {
      player.Hunt();
      player.Frame();
    }
    const int32_t bank = fighter.ActiveBank;
    player.Tap(trigger(PadRightTrigger));
    player.Frame();
    player.Frame();
    button(SDL_CONTROLLER_BUTTON_A)(true);
    bool charged = false, beam = false;
    for (int i = 0; i < 120 && !beam; ++i) {
      player.Hunt();
      player.Frame();
      charged |= fighter.WeaponState == 2;
      beam |= fighter.BlasterAlive;
    }
    EXPECT_TRUE(charged);
    EXPECT_TRUE(beam);
    button(SDL_CONTROLLER_BUTTON_A)(false);

    // The sight pulled in by the ship: the left trigger swaps the banks, and
    // the right trigger held there raises the barrier from the fresh one.
    for (int i = 0; i < 120 && Length(player.Battle().Sight->Position) > 40; ++i) {
      player.AimAt({0, -30});
      player.Frame();
    }
    player.AimAt({0, -30});
    ASSERT_LT(Length(player.Battle().Sight->Position), 100);
    player.Tap(trigger(PadLeftTrigger));
    player.Frame();
    EXPECT_NE(fighter.ActiveBank, bank);
    player.Frame();
    trigger(PadRightTrigger)(true);
    // The fresh bank may still be recharging after the blaster: hold on until it can.
    bool barrier = false;
    for (int i = 0; i < 600 && !barrier; ++i) {
      player.AimAt({0, -30});
      player.Frame();
      barrier |= fighter.WeaponState == 3;
    }
    EXPECT_TRUE(barrier);
    trigger(PadRightTrigger)(false);
    player.Frame();

    // Flown into the enemy with the weapons down, until the fighter is lost;
    // then the south button goes back to the title.
    for (int i = 0; i < 20000 && player.Battle().EndCounter == 0; ++i) {
      TVector2 nearest{0, 0};
      if (player.NearestEnemy(nearest)) {
        pad.Axis(PadLeftX, AxisValue(nearest.X / Length(nearest)));
        pad.Axis(PadLeftY, AxisValue(nearest.Y / Length(nearest)));
      }
      player.Frame();
    }
    ASSERT_NE(player.Battle().EndCounter, 0) << "the fighter was never lost";
    pad.Axis(PadLeftX, 0);
    pad.Axis(PadLeftY, 0);
    for (int i = 0; i < 600 && driver.Main().Mode == game::ModeBattle; ++i) {
      if (i % 10 == 0) player.Tap(button(SDL_CONTROLLER_BUTTON_A));
      driver.Frame();
    }
    EXPECT_EQ(driver.Main().Mode, game::ModeTitle);
    recorder.Finish(driver.Main());
    driver.Form->InputSource = nullptr;
  }

  // The recording holds the pad as mouse input, and the game program plays
  // it back to the same states.
  const auto loaded = run::LoadReplay(file);
  ASSERT_TRUE(std::holds_alternative<run::TReplay>(loaded));
  const run::TReplay& replay = std::get<run::TReplay>(loaded);
  int aimed = 0, left = 0, right = 0;
  for (const auto& frame : replay.Frames) {
    aimed += frame.MouseX != 0 || frame.MouseY != 0;
    left += frame.MouseLeft;
    right += frame.MouseRight;
  }
  // With the battle's seed fixed the run is the same every time; these ask
  // that the right stick aimed through most of it and the trigger fired.
  EXPECT_GT(aimed, static_cast<int>(replay.Frames.size()) / 2);
  EXPECT_GT(left, 100);
  EXPECT_GE(right, 1);
  const TResult played = Shell("cd '" + fs::temp_directory_path().string() + "' && " +
                               MIRSEL_RUN_DIR + "/mirsel --headless --replay " + file.string());
  EXPECT_EQ(played.Status, 0) << played.Output;
  const std::string matched = "replayed " + std::to_string(replay.Frames.size()) + " of " +
                              std::to_string(replay.Frames.size()) + " frames, " +
                              std::to_string(replay.Checksums.size()) + " checksums matched";
  EXPECT_NE(played.Output.find(matched), std::string::npos) << played.Output;
  fs::remove(file);
}

}  // namespace
