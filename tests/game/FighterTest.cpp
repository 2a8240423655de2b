/*
 * Tests the player's fighter by driving the whole game through a test driver: key and mouse input
 * go in, frames run, and the tests read back the fighter's velocity, weapon state, energy banks,
 * shield and the shots and effects it leaves. The fixture starts a battle from the title, reseeds
 * the random generator and pushes the spawn timer far out, so no wave interferes. Helpers steer
 * with the cursor keys, place the sight, and start the blaster with a tap followed by a quick
 * second press. Each input change only counts once the next frame reads it, so every test keeps a
 * strict order of input calls and frames.
 */
#include "game/GameBattle_Fighter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/QDUtility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "game/GameTitle.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "support/GameDriver.h"

namespace {

// Colour of the rings the fighter leaves when it changes direction; NewThrustRings uses it to tell
// them apart from other rings.
constexpr uint32_t ThrustColor = 0xFFAF3F;

// A battle of game type 0 with the waves held back, so nothing but the
// player's own actions touches the fighter.
class FighterTest : public ::testing::Test {
 protected:
  // With ShotOnly the right button is held during the title frame, so switching to battle mode
  // sees it; the button is released again before any battle frame runs.
  void StartBattle(bool ShotOnly = false) {
    if (ShotOnly) Game.Mouse(SDL_BUTTON_RIGHT, true);
    Game.Frame();  // a title frame reads the buttons
    Game.Main().Title->Cursor = 0;
    Game.Main().SetMode(game::ModeBattle);
    // Seeding after the switch to battle makes later random draws, such as the wreck's ring
    // lifetimes, repeat from run to run.
    platform::SetRandSeed(7);
    // 1 << 30 frames is far longer than any test runs, so no wave ever spawns.
    Battle().SpawnTimer.Count = 1 << 30;
    if (ShotOnly) Game.Mouse(SDL_BUTTON_RIGHT, false);
  }

  game::TGameBattle& Battle() { return *Game.Main().Battle; }
  game::TFighter& Fighter() { return *Battle().Fighter; }

  void Fire(bool Down) { Game.Mouse(SDL_BUTTON_LEFT, Down); }

  // Holds exactly the given cursor keys.
  void Steer(const std::vector<SDL_Scancode>& Keys) {
    // All four cursor keys are set on every call, so a key held in an earlier step is released
    // unless it is listed again.
    for (SDL_Scancode key :
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}) {
      bool held = false;
      for (SDL_Scancode k : Keys) held = held || k == key;
      Game.Key(key, held);
    }
  }

  // The sight, relative to the fighter, after one frame of mouse motion.
  void PutSight(float X, float Y) {
    const platform::TVector2 s = Battle().Sight->Position;
    // The motion is the gap between the target and the sight's current place, cut to whole pixels;
    // the asserts then demand an exact landing, so callers pass whole-number targets.
    Game.MouseMotion(static_cast<int>(X - s.X), static_cast<int>(Y - s.Y));
    Game.Frame();
    ASSERT_EQ(Battle().Sight->Position.X, X);
    ASSERT_EQ(Battle().Sight->Position.Y, Y);
  }

  // A tap of the fire button, then a press two frames after the release.
  void StartBlaster() {
    Fire(true);
    Game.Frames(2);
    Fire(false);
    Game.Frames(2);
    Fire(true);
    Game.Frame();
    ASSERT_EQ(Fighter().WeaponState, 2);
  }

  // Rings and other effects made in the last frame's move phase have moved once.
  template <typename T>
  std::vector<T*> NewEffects() {
    std::vector<T*> found;
    for (const auto& e : Battle().Effect->Effects) {
      auto* effect = dynamic_cast<T*>(e.get());
      // A Count of 1 means the effect has moved exactly once, so only effects created during the
      // last frame are returned.
      if (effect != nullptr && effect->Count == 1) found.push_back(effect);
    }
    return found;
  }
  std::vector<game::TRing*> NewThrustRings() {
    std::vector<game::TRing*> found;
    for (game::TRing* ring : NewEffects<game::TRing>()) {
      if (ring->Color == ThrustColor) found.push_back(ring);
    }
    return found;
  }

  testing_support::TGameDriver Game;
};

// Measures the distance from vertex 0 to vertex 2, which the volley test uses as the drawn ring's
// size.
float Height(const platform::TSXPolygon& P) {
  return std::hypot(P.Vertices[2].X - P.Vertices[0].X, P.Vertices[2].Y - P.Vertices[0].Y);
}

TEST_F(FighterTest, SpeedHalvesEveryFrameToZeroAndOnlyThenCountsAsStill) {
  StartBattle();
  // Bank 1 is set below full so the recharge that drives the idle count keeps running.
  Fighter().Energy[1] = 5000;  // the idle count runs only while the resting bank fills
  Steer({SDL_SCANCODE_RIGHT});
  Game.Frame();
  // A single frame of holding right already gives the full speed of 6.
  EXPECT_EQ(Fighter().Velocity.X, 6);
  EXPECT_EQ(Fighter().Velocity.Y, 0);
  Steer({});
  // With no key held the speed halves each frame, 6, 3, 1.5 and so on, until 0.1875 drops straight
  // to 0; the idle count stays at 0 through that whole slowdown.
  for (float speed : {3.0f, 1.5f, 0.75f, 0.375f, 0.1875f, 0.0f}) {
    Game.Frame();
    EXPECT_EQ(Fighter().Velocity.X, speed);
    EXPECT_EQ(Fighter().IdleFrames, 0);
  }
  Game.Frame();
  // The count starts only on the frame after the speed first reaches zero.
  EXPECT_EQ(Fighter().IdleFrames, 1);
}

TEST_F(FighterTest, DiagonalsAreSlowerPerAxisAndTheBlasterHalvesTheSpeed) {
  struct TCase {
    std::vector<SDL_Scancode> Keys;
    float X, Y;
  };
  StartBattle();
  // A diagonal keeps the speed of 6 along its direction, giving 6 / sqrt(2) = 4.2426 on each axis.
  const std::vector<TCase> free = {
      {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, 4.2426f, 4.2426f},
      {{SDL_SCANCODE_LEFT}, -6, 0},
  };
  for (const TCase& c : free) {
    Steer(c.Keys);
    Game.Frame();
    EXPECT_NEAR(Fighter().Velocity.X, c.X, 1e-4);
    EXPECT_NEAR(Fighter().Velocity.Y, c.Y, 1e-4);
  }
  Steer({});
  StartBlaster();
  // While the blaster charges the speed is 3, so a diagonal gives 3 / sqrt(2) = 2.1213 on each
  // axis.
  const std::vector<TCase> charging = {
      {{SDL_SCANCODE_UP}, 0, -3},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, -2.1213f, -2.1213f},
  };
  for (const TCase& c : charging) {
    Steer(c.Keys);
    Game.Frame();
    ASSERT_EQ(Fighter().WeaponState, 2);
    EXPECT_NEAR(Fighter().Velocity.X, c.X, 1e-4);
    EXPECT_NEAR(Fighter().Velocity.Y, c.Y, 1e-4);
  }
}

TEST_F(FighterTest, OneThrustRingPerChangeOfDirectionTurnedAcrossTheFlight) {
  struct TStep {
    std::vector<SDL_Scancode> Keys;
    size_t Rings;
    platform::Extended Angle;
  };
  const platform::Extended pi = platform::Pi;
  // The ring angle is the direction of travel modulo pi: left and right both give 0, and (right,
  // up) = -pi/4 shows up as 3pi/4. Holding the same keys makes no ring, and neither does stopping;
  // moving off again after a stop makes a new ring.
  const std::vector<TStep> steps = {
      {{SDL_SCANCODE_RIGHT}, 1, 0},
      {{SDL_SCANCODE_RIGHT}, 0, 0},
      {{SDL_SCANCODE_LEFT}, 1, 0},  // reversed: k from +1 to -1
      {{SDL_SCANCODE_UP}, 1, pi / 2},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, 1, 3 * pi / 4},
      {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, 1, pi / 4},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, 1, pi / 4},
      {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP}, 1, 3 * pi / 4},
      {{}, 0, 0},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, 1, pi / 4},
  };
  StartBattle();
  for (size_t i = 0; i < steps.size(); ++i) {
    Steer(steps[i].Keys);
    Game.Frame();
    const std::vector<game::TRing*> rings = NewThrustRings();
    ASSERT_EQ(rings.size(), steps[i].Rings) << "step " << i;
    if (rings.empty()) continue;
    EXPECT_NEAR(static_cast<double>(rings[0]->RingAngle), static_cast<double>(steps[i].Angle), 1e-9)
        << "step " << i;
    // Every thrust ring has the same cell, a life of 10 frames and the same growth per axis.
    EXPECT_EQ(rings[0]->Cell, 1);
    EXPECT_EQ(rings[0]->Life, 10);
    EXPECT_EQ(rings[0]->GrowX, 0.09L);
    EXPECT_EQ(rings[0]->GrowY, 0.45L);
  }
}

TEST_F(FighterTest, ASecondPressWithinNineFramesOfATapChargesTheBlaster) {
  StartBattle();
  // Each gap is counted from the frame that reads the release. Gaps 1 to 9 charge the blaster,
  // while gap 10 falls outside the window and fires bolts instead (state 1).
  for (int gap = 1; gap <= 10; ++gap) {
    // Both banks are refilled each round, because a charge from the round before spends from the
    // active bank.
    Fighter().Energy = {10000, 10000};
    Fire(true);
    Game.Frames(2);
    Fire(false);
    Game.Frame();  // the release
    ASSERT_EQ(Fighter().WeaponState, 0);
    Game.Frames(gap - 1);
    Fire(true);
    Game.Frame();
    EXPECT_EQ(Fighter().WeaponState, gap <= 9 ? 2 : 1) << "pressed " << gap << " after the release";
    Fire(false);
    // Twelve frames after letting go are enough for the weapon to settle back to state 0 before
    // the next gap.
    Game.Frames(12);
    ASSERT_EQ(Fighter().WeaponState, 0);
  }
}

TEST_F(FighterTest, WithoutEnergyTheSecondPressWaitsForTheWindowToCloseThenFiresBolts) {
  StartBattle();
  // With 999 the active bank holds too little to charge the blaster.
  Fighter().Energy[0] = 999;
  Fire(true);
  Game.Frames(2);
  Fire(false);
  Game.Frame();
  Game.Frames(2);
  Fire(true);
  // The held second press is ignored until the window has closed, and then it fires bolts without
  // spending any energy.
  for (int frame = 3; frame <= 9; ++frame) {
    Game.Frame();
    ASSERT_EQ(Fighter().WeaponState, 0) << frame;
  }
  Game.Frame();
  EXPECT_EQ(Fighter().WeaponState, 1);
  EXPECT_EQ(Fighter().Energy[0], 999);
}

TEST_F(FighterTest, HeldFireShootsVolleyAAfterSixFramesThenBAndAAgainFiveFramesApart) {
  StartBattle();
  // At the start the sight is straight above the fighter; with y growing downward that is a
  // heading of -pi/2.
  Game.Frame();  // the nose turns to the sight
  const game::TShot& shots = *Battle().Shot;
  const platform::Extended heading = Fighter().Heading;  // straight up, toward the sight
  ASSERT_NEAR(static_cast<double>(heading), static_cast<double>(-platform::Pi / 2), 1e-9);
  std::vector<int> volleys;
  size_t before = shots.NormalShots.size();
  Fire(true);
  // Frame counts from 0, the first frame with the button down. Five-shot volleys land on frames 7,
  // 8, 12, 13 and 17, and three shot lights are drawn only on frames 7, 12 and 17.
  for (int frame = 0; frame <= 17; ++frame) {
    Game.Frame();
    const size_t now = shots.NormalShots.size();
    if (now != before) {
      ASSERT_EQ(now - before, 5u);
      volleys.push_back(frame);
    }
    // A ring narrows at the nose over phases 1 to 5; none on the first frame.
    const auto rings = Game.Drawn(Fighter().Cells, "Ring", 0);
    if (frame >= 1 && frame <= 5) {
      ASSERT_EQ(rings.size(), 1u) << frame;
      // The ring shrinks as 64 / phase, for example 64 at phase 1, 32 at phase 2 and 12.8 at phase
      // 5.
      EXPECT_NEAR(Height(rings[0]), 64.0f / static_cast<float>(frame), 1e-3) << frame;
    } else {
      EXPECT_TRUE(rings.empty()) << frame;
    }
    const size_t lights = Game.Drawn(Fighter().Cells, "ShotLight", 0).size();
    EXPECT_EQ(lights, frame == 7 || frame == 12 || frame == 17 ? 3u : 0u) << frame;
    before = now;
  }
  EXPECT_EQ(volleys, (std::vector<int>{7, 8, 12, 13, 17}));

  // The first volley A: five green bolts, the outer two splayed by 0.1.
  const struct {
    platform::TVector2 Offset;
    platform::Extended Turn;
  } volleyA[] = {{{6, 0}, 0}, {{4, -4}, 0}, {{4, 4}, 0}, {{-12, -16}, -0.1L}, {{-12, 16}, 0.1L}};
  // The first five shots in the list belong to the first volley, so turn i belongs to shot i.
  for (size_t i = 0; i < 5; ++i) {
    const game::TNormalShot& shot = *shots.NormalShots[i];
    const platform::Extended angle = heading + volleyA[i].Turn;
    EXPECT_NEAR(static_cast<double>(shot.Angle), static_cast<double>(angle), 1e-6) << i;
    EXPECT_EQ(shot.Color, 0xFF00FF00u);
    EXPECT_EQ(shot.Power, 300);
    EXPECT_EQ(shot.Speed, 30);
  }
}

TEST_F(FighterTest, BarrierNeedsExactly1100AndEndsWhenTheBankRunsDry) {
  StartBattle();
  // Here the sight is exactly 100 pixels above the fighter, right at the limit for raising the
  // barrier.
  PutSight(0, -100);  // 100 pixels away still counts as near
  Fighter().Energy[0] = 1099;
  Fire(true);
  Game.Frames(2);
  // At 1099 the barrier never starts and nothing is spent, even with the button held for two
  // frames.
  EXPECT_EQ(Fighter().WeaponState, 0);
  EXPECT_EQ(Fighter().Energy[0], 1099);

  Fire(false);
  Game.Frame();
  Fighter().Energy[0] = 1100;
  Fire(true);
  Game.Frame();
  EXPECT_EQ(Fighter().WeaponState, 3);
  // Raising the barrier takes exactly 1100, leaving 100 in the bank.
  EXPECT_EQ(Fighter().Energy[0], 100);
  // The ship and its growing copy.
  EXPECT_EQ(Game.Drawn(Fighter().Cells, "Fighter", 0).size(), 2u);
  Game.Frame();
  EXPECT_EQ(Fighter().WeaponState, 3);
  EXPECT_EQ(Fighter().Energy[0], 0);
  Game.Frame();
  // The barrier lasts through the frame that empties the bank and drops on the frame after it.
  EXPECT_EQ(Fighter().WeaponState, 0);
  EXPECT_EQ(Fighter().Energy[0], 0);
  EXPECT_EQ(Game.Drawn(Fighter().Cells, "Fighter", 0).size(), 1u);
}

TEST_F(FighterTest, BarrierDropsWhenTheSightLeavesTheShip) {
  StartBattle();
  PutSight(0, -60);
  Fire(true);
  Game.Frame();
  ASSERT_EQ(Fighter().WeaponState, 3);
  // The sight moves another 100 pixels up, 160 from the fighter in total, which is outside the
  // barrier's reach.
  Game.MouseMotion(0, -100);
  Game.Frame();  // the sight moves after the fighter
  // The fighter updates before the sight, so it only sees the sight's new place one frame later.
  EXPECT_EQ(Fighter().WeaponState, 3);
  Game.Frame();
  EXPECT_EQ(Fighter().WeaponState, 0);
}

TEST_F(FighterTest, BlasterChargesForTwentyFourFramesThenTheBeamFollowsTheNose) {
  StartBattle();
  StartBlaster();
  Game.Frame();  // phase 0: the charge sound
  // Phase 0 only plays the charge sound and costs nothing.
  EXPECT_EQ(Fighter().Energy[0], 10000);
  Game.Frames(24);
  // The 24 charging frames cost 40 each, 960 in all, and the beam has not appeared yet.
  EXPECT_EQ(Fighter().Energy[0], 10000 - 960);
  EXPECT_TRUE(Battle().Shot->Blasters.empty());
  Game.Frame();
  ASSERT_EQ(Battle().Shot->Blasters.size(), 1u);
  EXPECT_TRUE(Fighter().BlasterAlive);
  EXPECT_EQ(Fighter().Blaster, Battle().Shot->Blasters[0].get());

  PutSight(200, 0);  // the nose turns to the right on the next frame
  Game.Frame();
  const game::TBlaster& beam = *Battle().Shot->Blasters[0];
  EXPECT_NEAR(static_cast<double>(beam.Angle), 0, 1e-9);
  // The beam starts 20 pixels along the nose, which now points right at angle 0.
  EXPECT_NEAR(beam.Position.X, 20, 1e-4);
  EXPECT_NEAR(beam.Position.Y, 0, 1e-4);
  EXPECT_EQ(beam.Color & 0xFFFFFF, 0x7F7FFFu);  // a high bank
  // The charge cost of 960 plus two more beam frames at 40 each.
  EXPECT_EQ(Fighter().Energy[0], 10000 - 960 - 2 * 40);

  Fire(false);
  Game.Frame();
  EXPECT_EQ(Fighter().WeaponState, 0);
  EXPECT_EQ(Fighter().Blaster, nullptr);
  EXPECT_FALSE(beam.Active);
  // Nothing fires again until the beam has faded away.
  Fire(true);
  Game.Frame();
  EXPECT_EQ(Fighter().WeaponState, 0);
  // Allows up to 30 frames for the beam to fade; the check below fails if it is still alive.
  for (int frame = 0; frame < 30 && Fighter().BlasterAlive; ++frame) Game.Frame();
  EXPECT_FALSE(Fighter().BlasterAlive);
  Game.Frame();
  EXPECT_NE(Fighter().WeaponState, 0);
}

TEST_F(FighterTest, BeamEndsWhenTheBankRunsDry) {
  StartBattle();
  Fighter().Energy[0] = 1000;
  StartBlaster();
  // 1000 covers the 960 charge, leaving 40 when the beam appears.
  Game.Frames(26);  // charge to the beam: 40 left
  ASSERT_EQ(Battle().Shot->Blasters.size(), 1u);
  EXPECT_EQ(Fighter().Energy[0], 40);
  Game.Frame();
  EXPECT_EQ(Fighter().Energy[0], 0);
  // The frame that spends the last 40 keeps the beam on; the following frame, with the bank empty,
  // turns it off.
  EXPECT_EQ(Fighter().WeaponState, 2);
  Game.Frame();
  EXPECT_EQ(Fighter().Energy[0], 0);
  EXPECT_EQ(Fighter().WeaponState, 0);
  EXPECT_FALSE(Battle().Shot->Blasters[0]->Active);
}

TEST_F(FighterTest, DamageIsHalvedOnlyWhileNoWeaponIsInUse) {
  struct TCase {
    uint8_t WeaponState;
    int32_t Amount;
    int32_t Shield;
    int32_t ShieldDelay;
  };
  // When idle the amount is halved with integer division: 3001 becomes 1500, leaving 8500, while 1
  // becomes 0, so neither the shield nor its delay changes. In states 1 and 2 the full 3001 is
  // taken, leaving 6999.
  const std::vector<TCase> cases = {
      {0, 1, 10000, 0},  // halved to nothing: the shield rings but keeps recharging
      {0, 3001, 8500, 120},
      {1, 3001, 6999, 120},
      {2, 3001, 6999, 120},
  };
  StartBattle();
  for (const TCase& c : cases) {
    Fighter().Shield = 10000;
    Fighter().ShieldDelay = 0;
    Fighter().WeaponState = c.WeaponState;
    Fighter().Damage(c.Amount);
    EXPECT_EQ(Fighter().Shield, c.Shield) << c.Amount << " in state " << int{c.WeaponState};
    EXPECT_EQ(Fighter().ShieldDelay, c.ShieldDelay);
  }
}

TEST_F(FighterTest, ShieldWaits120FramesAfterAHitBeforeRecharging) {
  StartBattle();
  // When idle, 2000 is halved to 1000.
  Fighter().Damage(2000);
  ASSERT_EQ(Fighter().Shield, 9000);
  Game.Frames(120);
  EXPECT_EQ(Fighter().Shield, 9000);
  EXPECT_EQ(Fighter().ShieldDelay, 0);
  Game.Frame();
  // The delay counts down over 120 frames, and on the 121st frame the shield gains 50.
  EXPECT_EQ(Fighter().Shield, 9050);
}

TEST_F(FighterTest, SpareArmourGives250FramesOfImmunityThenTheNextBreakDestroys) {
  StartBattle();
  // 20000 is halved to 10000, which empties the shield; the spare armour is then spent for
  // immunity and one bomb of scale 5 appears.
  Fighter().Damage(20000);  // idle: 10000 reaches the shield
  EXPECT_EQ(Fighter().Armor, 0);
  EXPECT_EQ(Fighter().Shield, 0);
  EXPECT_EQ(Fighter().Invulnerability, 10000);
  ASSERT_EQ(Battle().Effect->Effects.size(), 1u);
  const auto* bomb = dynamic_cast<const game::TBomb*>(Battle().Effect->Effects[0].get());
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->Scale, 5.0L);

  Game.Frames(249);
  // Immunity falls by 40 each frame: 10000 - 249 * 40 = 40. The shield gains the same 40 per
  // frame, 249 * 40 = 9960.
  EXPECT_EQ(Fighter().Invulnerability, 40);
  EXPECT_EQ(Fighter().Shield, 9960);
  Game.Frame();
  EXPECT_EQ(Fighter().Invulnerability, 0);
  EXPECT_EQ(Fighter().Shield, 10000);

  Steer({SDL_SCANCODE_RIGHT});
  Game.Frame();
  ASSERT_EQ(Fighter().Velocity.X, 6);
  const size_t effectsBefore = Battle().Effect->Effects.size();
  // With no armour left this break destroys the fighter. It stops dead and leaves 11 bombs and 10
  // white rings whose random lives fall between 20 and 59.
  Fighter().Damage(20000);
  EXPECT_TRUE(Fighter().Destroyed);
  EXPECT_EQ(Fighter().Shield, 0);
  EXPECT_EQ(Fighter().Velocity.X, 0);
  int bombs = 0, rings = 0;
  for (size_t i = effectsBefore; i < Battle().Effect->Effects.size(); ++i) {
    const game::TEffectObject* effect = Battle().Effect->Effects[i].get();
    if (dynamic_cast<const game::TBomb*>(effect) != nullptr) ++bombs;
    if (const auto* ring = dynamic_cast<const game::TRing*>(effect)) {
      ++rings;
      EXPECT_EQ(ring->Cell, 0);
      EXPECT_EQ(ring->Color, 0xFFFFFFu);
      EXPECT_GE(ring->Life, 20);
      EXPECT_LT(ring->Life, 60);
    }
  }
  EXPECT_EQ(bombs, 11);
  EXPECT_EQ(rings, 10);

  // A wreck neither moves, nor is drawn, nor takes more hits.
  Game.Frame();
  EXPECT_EQ(Fighter().Velocity.X, 0);
  EXPECT_TRUE(Game.Drawn(Fighter().Cells, "Fighter", 0).empty());
  Fighter().Damage(5000);
  EXPECT_EQ(Fighter().Shield, 0);
}

TEST_F(FighterTest, DestructionDuringTheBeamReleasesIt) {
  StartBattle();
  StartBlaster();
  Game.Frames(26);
  ASSERT_NE(Fighter().Blaster, nullptr);
  // Armour is removed so that a single break destroys the fighter; during the beam the weapon is
  // in use, so the 20000 is not halved.
  Fighter().Armor = 0;
  Fighter().Damage(20000);
  ASSERT_TRUE(Fighter().Destroyed);
  EXPECT_EQ(Fighter().Blaster, nullptr);
  EXPECT_FALSE(Battle().Shot->Blasters[0]->Active);
}

TEST_F(FighterTest, OnlyTheRestingBankRechargesAndFasterAfter75StillFrames) {
  StartBattle();
  Fighter().Energy = {5000, 5000};
  Game.Frames(74);
  // Bank 0 is the active one, so only bank 1 recharges: 20 per frame for the first 74 still
  // frames.
  EXPECT_EQ(Fighter().Energy[1], 5000 + 74 * 20);
  Game.Frame();
  // On the 75th still frame the rate doubles to 40, and the active bank is left untouched.
  EXPECT_EQ(Fighter().Energy[1], 5000 + 74 * 20 + 40);
  EXPECT_EQ(Fighter().Energy[0], 5000);

  // Moving starts the count again.
  Steer({SDL_SCANCODE_DOWN});
  Game.Frame();
  Steer({});
  Game.Frame();
  EXPECT_EQ(Fighter().IdleFrames, 0);
  const int32_t moving = Fighter().Energy[1];
  Game.Frame();
  EXPECT_EQ(Fighter().Energy[1], moving + 20);

  // A swap makes the spent bank the resting one; a full bank stops at 10000.
  PutSight(0, -50);
  Game.Mouse(SDL_BUTTON_RIGHT, true);
  Game.Frame();
  ASSERT_EQ(Fighter().ActiveBank, 1);
  const int32_t active = Fighter().Energy[1];
  Fighter().Energy[0] = 9990;
  Game.Frame();
  // Now bank 0 rests, and it fills from 9990 but stops at 10000, while the active bank 1 stays the
  // same.
  EXPECT_EQ(Fighter().Energy[0], 10000);
  EXPECT_EQ(Fighter().Energy[1], active);
}

TEST_F(FighterTest, RightButtonSwapsBanksOncePerPressOnlyWithTheSightNear) {
  StartBattle();
  Game.Mouse(SDL_BUTTON_RIGHT, true);
  Game.Frames(2);
  // The button is already held before the sight comes in; the swap happens as soon as the sight is
  // near, and only once for that press.
  EXPECT_EQ(Fighter().ActiveBank, 0);  // the sight is 200 pixels away
  PutSight(0, -80);                    // held while the sight comes in
  Game.Frame();
  EXPECT_EQ(Fighter().ActiveBank, 1);
  Game.Frames(3);
  EXPECT_EQ(Fighter().ActiveBank, 1);
  Game.Mouse(SDL_BUTTON_RIGHT, false);
  Game.Frame();
  Game.Mouse(SDL_BUTTON_RIGHT, true);
  Game.Frame();
  // A new press after the release swaps the banks back.
  EXPECT_EQ(Fighter().ActiveBank, 0);
}

TEST_F(FighterTest, ShotOnlyBattleFiresBoltsButNeverTheBlasterOrTheBarrier) {
  // A shot-only battle starts with both banks empty.
  StartBattle(true);
  ASSERT_TRUE(Battle().ShotOnly);
  EXPECT_EQ(Fighter().Energy, (std::array<int32_t, 2>{0, 0}));

  Fire(true);
  Game.Frames(8);
  // Bolts still fire, since they need no energy.
  EXPECT_EQ(Battle().Shot->NormalShots.size(), 5u);
  Fire(false);
  Game.Frame();

  // Tap, then press at once: the window is open but the bank is empty.
  Fire(true);
  Game.Frames(2);
  Fire(false);
  Game.Frame();
  Fire(true);
  Game.Frame();
  // The blaster window is open, but with an empty bank the second press does nothing.
  EXPECT_EQ(Fighter().WeaponState, 0);
  Fire(false);
  Game.Frames(12);

  PutSight(0, -50);
  Fire(true);
  Game.Frames(3);
  // The barrier does not rise either, even with the sight 50 pixels away.
  EXPECT_EQ(Fighter().WeaponState, 0);
  Fire(false);

  Game.Mouse(SDL_BUTTON_RIGHT, true);
  Game.Frame();
  EXPECT_EQ(Fighter().ActiveBank, 1);
  Game.Frames(100);
  // The swap still works, but after 100 frames neither bank has recharged at all.
  EXPECT_EQ(Fighter().Energy, (std::array<int32_t, 2>{0, 0}));
}

}  // namespace
