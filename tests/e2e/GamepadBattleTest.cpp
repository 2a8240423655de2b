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

// A player with a gamepad in hand, looking at the screen: points the right
// stick where it wants the sight, all the way out to aim, lightly to bring
// the sight into the ring around the ship.
class TPadPlayer {
 public:
  TPadPlayer(testing_support::TGameDriver& ADriver, TVirtualStick& APad)
      : Driver(ADriver), Pad(APad) {}

  game::TGameBattle& Battle() { return *Driver.Main().Battle; }

  // The right stick pushed Push of its travel toward Direction.
  void Point(TVector2 Direction, float Push) {
    const float length = Length(Direction);
    Pad.Axis(PadRightX, AxisValue(Push * Direction.X / length));
    Pad.Axis(PadRightY, AxisValue(Push * Direction.Y / length));
  }
  void LetGo() {
    Pad.Axis(PadRightX, 0);
    Pad.Axis(PadRightY, 0);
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

  // The stick pointed all the way toward the nearest ship, the fighter flown
  // at it with the left stick when it is far.
  void Hunt() {
    TVector2 target{0, -1};
    if (NearestEnemy(target)) {
      const float length = Length(target);
      const bool far = length > 500;
      Pad.Axis(PadLeftX, far ? AxisValue(target.X / length) : 0);
      Pad.Axis(PadLeftY, far ? AxisValue(target.Y / length) : 0);
    }
    Point(target, 1);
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
    const TVector2 before = Battle().Sight->Position;
    Driver.Frame();
    const TVector2 after = Battle().Sight->Position;
    SightMoved += before.X != after.X || before.Y != after.Y;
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
  int32_t SightMoved = 0;
};

using testing_support::Shell;
using testing_support::TResult;

TEST(GamepadBattleTest, AGamepadAlonePlaysABattleAndItsRecordingReplays) {
  int32_t sightMoved = 0;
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

    // From as far out as the stick points, a light push puts the sight in the
    // ring around the ship at once: there the left trigger swaps the banks,
    // and the right trigger held raises the barrier from the fresh one.
    game::TSight& sight = *player.Battle().Sight;
    ASSERT_NEAR(Length(sight.Position), 200, 1) << "aimed all the way out";
    player.Point({0, -1}, 0.4f);
    player.Frame();
    ASSERT_LE(Length(sight.Position), 100);
    player.Tap(trigger(PadLeftTrigger));
    player.Frame();
    EXPECT_NE(fighter.ActiveBank, bank);
    player.Frame();
    trigger(PadRightTrigger)(true);
    // The fresh bank may still be recharging after the blaster: hold on until it can.
    bool barrier = false;
    for (int i = 0; i < 600 && !barrier; ++i) {
      player.Frame();
      barrier |= fighter.WeaponState == 3;
    }
    EXPECT_TRUE(barrier);
    // Let go, the stick leaves the sight where it is: the barrier holds.
    player.LetGo();
    player.Frame();
    EXPECT_EQ(fighter.WeaponState, 3);
    EXPECT_LE(Length(sight.Position), 100);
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
    sightMoved = player.SightMoved;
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
  // that each frame in which the stick moved the sight is recorded as mouse
  // motion (and no other), and that the triggers fired.
  EXPECT_EQ(aimed, sightMoved);
  EXPECT_GT(aimed, 0);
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
