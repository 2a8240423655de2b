// When the level rises and which enemies come: random waves of both game
// types and the scripted levels, on a real battle whose field the tests
// clear or fill themselves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/QDUtility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "support/BattleDriver.h"

namespace {

using platform::TVector2;

constexpr platform::Extended Step = platform::TwoPi / 4096.0L;

// How far apart two directions are, whatever turns lie between them.
platform::Extended AngleGap(platform::Extended A, platform::Extended B) {
  const long double d = std::fmod(static_cast<long double>(platform::Fabs(A - B)),
                                  static_cast<long double>(platform::TwoPi));
  return std::min<platform::Extended>(d, platform::TwoPi - d);
}

class StageTest : public ::testing::Test {
 protected:
  void Start(int GameType, bool ShotOnly = false) {
    Game.StartBattle(GameType, ShotOnly, 7);
    if (ShotOnly) Game.Button2(false);
  }

  game::TGameBattle& Battle() { return Game.Battle(); }
  game::TEnemy& Enemy() { return *Battle().Enemy; }

  // One frame with the fighter out of harm's way, so that long scripts are
  // not cut short by a game over (and no blast fills the screen).
  void Frame() {
    Battle().EnemyShot->Start();
    Battle().Fighter->Invulnerability = 1000000;
    Game.Frame();
  }
  void Frames(int Count) {
    for (int i = 0; i < Count; ++i) Frame();
  }

  // Empties the field: the ships and the shots they fired.
  void Clear() {
    Enemy().Start();
    Battle().EnemyShot->Start();
  }
  // One far ship that keeps the field from being clear.
  void KeepOneAlive() { Enemy().AddEnemy(2, {0, -1900}, 0.0L); }

  std::array<size_t, 3> Sizes() {
    return {Enemy().Enemies0.size(), Enemy().Enemies1.size(), Enemy().Enemies2.size()};
  }

  // Enters a level as UpdateLevel leaves it: the counter at 600.
  void EnterLevel(int32_t Level) {
    Battle().Level = Level;
    Battle().LevelCounter.Count = 600;
  }

  testing_support::TBattleDriver Game;
};

TEST_F(StageTest, FirstWaveComesOnFrame120AndLevelOneOnFrame600) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    Start(type);
    Frames(119);
    EXPECT_EQ(Enemy().Count(), 0);
    Frame();
    EXPECT_GT(Enemy().Count(), 0);
    Frames(479);
    EXPECT_EQ(Battle().Level, 0);
    Frame();
    EXPECT_EQ(Battle().Level, 1);
    EXPECT_EQ(Battle().LevelCounter.Count, 600);
  }
}

// The formation, its heading and the next interval, drawn in the order the
// game draws them; every draw of the frame before the wave is the spawner's.
TEST_F(StageTest, EndlessWavesAreFormationsOfFightersComingFasterWithTheLevel) {
  Start(0);
  for (int32_t level : {0, 30, 40, 139}) {
    for (int seed = 0; seed < 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
      Clear();
      Battle().Level = level;
      Battle().LevelCounter.Count = 600;
      Battle().SpawnTimer.Count = 1;
      platform::TRandomGenerator draws(platform::RandSeed());
      Frame();

      const int32_t a = draws.Below(4096);
      const int32_t r = draws.Below(100) + 100;
      const TVector2 d = platform::RotateByIndex({static_cast<float>(r), 0}, draws.Below(4096));
      const int32_t heading = a + 1024 + draws.Below(2048);
      const int32_t n = draws.Below(3) + 4;
      const int32_t next =
          level < 40 ? draws.Below(400) + 100 - 10 * level : draws.Below(400) - 260 - level;
      ASSERT_EQ(Sizes(), (std::array<size_t, 3>{static_cast<size_t>(n), 0, 0}));
      EXPECT_EQ(Battle().SpawnTimer.Count, next);
      TVector2 p = platform::RotateByIndex({2500, 0}, a);
      for (int i = 0; i < n; ++i) {
        const game::TEnemy0& ship = *Enemy().Enemies0[i];
        // One frame of flight since the wave came.
        EXPECT_LT(std::hypot(ship.Position.X - p.X, ship.Position.Y - p.Y), 10.0);
        EXPECT_LT(AngleGap(ship.Heading, heading * Step), 0.011L);
        p = platform::VectorAdd(p, d);
      }
      if (level == 0) {
        EXPECT_TRUE(next >= 100 && next <= 499);
      }
      if (level == 139) {
        EXPECT_LE(next, 0);
      }
    }
  }
}

TEST_F(StageTest, ATimerAtOrBelowZeroFiresOnTheNextFrame) {
  Start(0);
  for (int32_t timer : {1, 0, -300}) {
    Clear();
    Battle().LevelCounter.Count = 600;
    Battle().SpawnTimer.Count = timer;
    Frame();
    EXPECT_GT(Enemy().Count(), 0) << timer;
  }
  // From level 139 on a formation comes every frame.
  Clear();
  Battle().Level = 139;
  Battle().SpawnTimer.Count = 1;
  for (int i = 1; i <= 20; ++i) {
    Battle().LevelCounter.Count = 600;
    const int before = Enemy().Count();
    Frame();
    EXPECT_GE(Enemy().Count(), before + 4) << i;
  }
}

struct TWaveRow {
  int32_t Level;
  std::array<int32_t, 3> Weights;
  int32_t Range, Base, PerLevel;  // next timer: Random(Range) + Base + PerLevel * Level
};

TEST_F(StageTest, ScriptedGameWavesPickTheKindByTheLevelsWeights) {
  const std::vector<TWaveRow> rows = {
      {0, {80, 20, 0}, 600, 0, -15},     {9, {80, 20, 0}, 600, 0, -15},
      {11, {80, 0, 20}, 650, 0, -15},    {29, {60, 20, 20}, 750, 0, -15},
      {31, {85, 5, 10}, 600, 0, -10},    {45, {70, 20, 10}, 650, -320, -2},
      {101, {70, 20, 10}, 650, -320, -2}};
  Start(1);
  for (const TWaveRow& row : rows) {
    std::array<bool, 3> seen{};
    for (int seed = 0;
         seed < 200 &&
         seen != std::array<bool, 3>{row.Weights[0] > 0, row.Weights[1] > 0, row.Weights[2] > 0};
         ++seed) {
      SCOPED_TRACE(testing::Message() << "level " << row.Level << " seed " << seed);
      Clear();
      EnterLevel(row.Level);
      Battle().SpawnTimer.Count = 1;
      platform::TRandomGenerator draws(platform::RandSeed());
      Frame();

      const int32_t a = draws.Below(4096);
      draws.Below(150);  // the spacing and its direction are drawn for one ship too
      draws.Below(4096);
      const int32_t heading = a + 1024 + draws.Below(2048);
      int32_t x = draws.Below(100);
      int kind = 0;
      while (x >= row.Weights[kind]) x -= row.Weights[kind++];
      std::array<size_t, 3> expected{};
      expected[kind] = kind == 0 ? static_cast<size_t>(draws.Below(4) + 5) : 1;
      ASSERT_EQ(Sizes(), expected);
      seen[kind] = true;
      EXPECT_EQ(Battle().SpawnTimer.Count,
                draws.Below(row.Range) + row.Base + row.PerLevel * row.Level);
      const TVector2 p = platform::RotateByIndex({2500, 0}, a);
      const game::TEnemyObject& first =
          kind == 0   ? static_cast<const game::TEnemyObject&>(*Enemy().Enemies0[0])
          : kind == 1 ? static_cast<const game::TEnemyObject&>(*Enemy().Enemies1[0])
                      : static_cast<const game::TEnemyObject&>(*Enemy().Enemies2[0]);
      // A gunship far out dashes 20 pixels straight at the fighter in its first frame.
      EXPECT_LT(std::hypot(first.Position.X - p.X, first.Position.Y - p.Y), 21.0);
      if (kind != 1) {
        EXPECT_LT(AngleGap(first.Heading, heading * Step), 0.011L);
      }
    }
    EXPECT_EQ(seen,
              (std::array<bool, 3>{row.Weights[0] > 0, row.Weights[1] > 0, row.Weights[2] > 0}))
        << "level " << row.Level;
  }
}

// Level 10: held while any ship lives, a pause of 200, then 4, 8 and 12
// gunships, each round once the field is clear.
TEST_F(StageTest, ScriptAWaitsForAClearFieldBeforeEachRound) {
  Start(1);
  Battle().Level = 9;
  Battle().LevelCounter.Count = 1;
  KeepOneAlive();
  Frame();
  EXPECT_EQ(Battle().Level, 10);
  Frames(30);
  EXPECT_EQ(Battle().LevelCounter.Count, 600) << "held by a ship of an earlier wave";

  Clear();
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 5);
  EXPECT_EQ(Battle().SpawnTimer.Count, 200);
  Frames(199);
  EXPECT_EQ(Battle().LevelCounter.Count, 5);
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 4);
  EXPECT_EQ(Enemy().Count(), 0);

  for (size_t round : {4u, 8u, 12u}) {
    Frame();
    ASSERT_EQ(Sizes(), (std::array<size_t, 3>{0, round, 0}));
    for (const auto& ship : Enemy().Enemies1) {
      const platform::Extended distance = std::hypot(ship->Position.X, ship->Position.Y);
      EXPECT_NEAR(static_cast<double>(distance), 1980, 1) << "2000 out, after its first dash";
    }
    const int32_t phase = Battle().LevelCounter.Count;
    Frames(3);
    EXPECT_EQ(Battle().LevelCounter.Count, phase);
    EXPECT_EQ(Enemy().Count(), static_cast<int>(round));
    Clear();
  }
  EXPECT_EQ(Battle().LevelCounter.Count, 1);
  KeepOneAlive();
  Frames(3);
  EXPECT_EQ(Battle().LevelCounter.Count, 1);
  Clear();
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 0);
  EXPECT_EQ(Battle().SpawnTimer.Count, 120);
  Frame();
  EXPECT_EQ(Battle().Level, 11);
  EXPECT_EQ(Battle().LevelCounter.Count, 600);
  EXPECT_EQ(Battle().SpawnTimer.Count, 119);
}

// The frames of a phase on which ships of each kind arrived, counted from 1.
struct TArrivals {
  std::vector<int> Frames;
  std::array<size_t, 3> Added{};
};

TEST_F(StageTest, ScriptBSendsCruisersInPairsThenEightOnceTheFieldIsClear) {
  Start(1);
  EnterLevel(20);
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 3);
  Frames(200);
  EXPECT_EQ(Battle().LevelCounter.Count, 2);
  EXPECT_EQ(Battle().SpawnTimer.Count, 600);

  TArrivals arrivals;
  for (int frame = 1; frame <= 620; ++frame) {
    const size_t before = Enemy().Enemies2.size();
    Frame();
    const size_t added = Enemy().Enemies2.size() - before;
    if (added != 0) {
      EXPECT_EQ(added, 2u) << frame;
      arrivals.Frames.push_back(frame);
    }
  }
  EXPECT_EQ(arrivals.Frames, (std::vector<int>{1, 101, 201, 301, 401, 501}));
  EXPECT_EQ(Sizes(), (std::array<size_t, 3>{0, 0, 12}));
  EXPECT_EQ(Battle().LevelCounter.Count, 2) << "waits for the pairs to be gone";

  Clear();
  platform::TRandomGenerator draws(platform::RandSeed());
  Frame();
  ASSERT_EQ(Sizes(), (std::array<size_t, 3>{0, 0, 8}));
  EXPECT_EQ(Battle().LevelCounter.Count, 1);
  for (const auto& ship : Enemy().Enemies2) {
    const TVector2 p = platform::RotateByIndex({2000, 0}, draws.Below(4096));
    // Aimed: the cruiser heads straight for the fighter from where it came in.
    EXPECT_LT(std::hypot(ship->Position.X - p.X, ship->Position.Y - p.Y), 10.0);
    EXPECT_LT(AngleGap(ship->Heading, engine::VectorAngle(engine::VectorNegate(p))), 0.009L);
  }
  Clear();
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 0);
  Frame();
  EXPECT_EQ(Battle().Level, 21);
}

TEST_F(StageTest, ScriptCSendsTenMixedPairsThenSixteenAlternating) {
  Start(1);
  EnterLevel(30);
  Frame();
  Frames(200);
  EXPECT_EQ(Battle().LevelCounter.Count, 2);
  EXPECT_EQ(Battle().SpawnTimer.Count, 1200);

  std::vector<int> arrivals;
  for (int frame = 1; frame <= 1210; ++frame) {
    const std::array<size_t, 3> before = Sizes();
    Frame();
    const std::array<size_t, 3> after = Sizes();
    if (after != before) {
      EXPECT_EQ(after[1] - before[1], 1u);
      EXPECT_EQ(after[2] - before[2], 1u);
      arrivals.push_back(frame);
    }
  }
  std::vector<int> expected;
  for (int frame = 1; frame <= 1081; frame += 120) expected.push_back(frame);
  EXPECT_EQ(arrivals, expected);

  Clear();
  platform::TRandomGenerator draws(platform::RandSeed());
  Frame();
  ASSERT_EQ(Sizes(), (std::array<size_t, 3>{0, 8, 8}));
  for (size_t i = 0; i < 16; ++i) {
    const TVector2 p = platform::RotateByIndex({2000, 0}, draws.Below(4096));
    const game::TEnemyObject& ship =
        i % 2 == 0 ? static_cast<const game::TEnemyObject&>(*Enemy().Enemies1[i / 2])
                   : static_cast<const game::TEnemyObject&>(*Enemy().Enemies2[i / 2]);
    EXPECT_LT(std::hypot(ship.Position.X - p.X, ship.Position.Y - p.Y), 21.0) << i;
  }
  EXPECT_EQ(Battle().LevelCounter.Count, 1);
}

class ScriptDTest : public StageTest {
 protected:
  // Runs an attack phase until its last spawn window has passed and counts
  // what came; every fighter and cruiser must come from the quarter-turn arc
  // around the attack's direction, heading across its axis.
  std::array<size_t, 3> RunAttack() {
    const int32_t phase = Battle().LevelCounter.Count;
    const int32_t last = phase * 60 + 1380 - 300;
    const platform::Extended axis = Battle().WaveAngle * Step;
    std::array<size_t, 3> added{};
    while (Battle().SpawnTimer.Count > last) {
      const std::array<size_t, 3> before = Sizes();
      Frame();
      EXPECT_EQ(Battle().LevelCounter.Count, phase);
      for (int kind : {0, 2}) {
        const size_t count = kind == 0 ? Enemy().Enemies0.size() : Enemy().Enemies2.size();
        for (size_t i = before[kind]; i < count; ++i) {
          const game::TEnemyObject& ship =
              kind == 0 ? static_cast<const game::TEnemyObject&>(*Enemy().Enemies0[i])
                        : static_cast<const game::TEnemyObject&>(*Enemy().Enemies2[i]);
          const platform::Extended from = platform::AngleOfXY(ship.Position.X, ship.Position.Y);
          EXPECT_LE(AngleGap(from, axis), platform::Pi / 4 + 0.01L);
          // Placed at axis - d, heading at axis + pi + d.
          EXPECT_LT(AngleGap(from + ship.Heading, 2 * axis + platform::Pi), 0.02L);
        }
      }
      for (int kind = 0; kind < 3; ++kind) added[kind] += Sizes()[kind] - before[kind];
    }
    return added;
  }
  // Ends the phase by its timer.
  void RunOutTheTimer() {
    Clear();
    Battle().SpawnTimer.Count = 1;
    platform::TRandomGenerator draws(platform::RandSeed());
    Frame();
    EXPECT_EQ(Battle().WaveAngle, draws.Below(4096));
    EXPECT_EQ(Battle().SpawnTimer.Count, 1800);
  }
};

TEST_F(ScriptDTest, ThreeAttacksFromNewDirectionsBringTheirShips) {
  Start(1);
  EnterLevel(40);
  KeepOneAlive();
  Frames(2);
  EXPECT_EQ(Battle().LevelCounter.Count, 600);
  Clear();
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 4);
  Frames(199);
  platform::TRandomGenerator draws(platform::RandSeed());
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 3);
  EXPECT_EQ(Battle().WaveAngle, draws.Below(4096));
  EXPECT_EQ(Battle().SpawnTimer.Count, 1800);

  EXPECT_EQ(RunAttack(), (std::array<size_t, 3>{120, 29, 8}));
  RunOutTheTimer();
  EXPECT_EQ(Battle().LevelCounter.Count, 2);
  EXPECT_EQ(RunAttack(), (std::array<size_t, 3>{150, 29, 10}));
  RunOutTheTimer();
  EXPECT_EQ(Battle().LevelCounter.Count, 1);
  EXPECT_EQ(RunAttack(), (std::array<size_t, 3>{180, 29, 12}));

  // The last attack ends the level once the field is clear, not by its timer.
  Battle().SpawnTimer.Count = 1;
  Frames(2);
  EXPECT_EQ(Battle().LevelCounter.Count, 1);
  Clear();
  Frame();
  EXPECT_EQ(Battle().LevelCounter.Count, 0);
  EXPECT_EQ(Battle().SpawnTimer.Count, 120);
  Frame();
  EXPECT_EQ(Battle().Level, 41);
}

// Clearing the field at full shield and energies ends an attack early; the
// last attack ends on a clear field at any strength, even before its gunships.
TEST_F(ScriptDTest, AClearFieldEndsAnAttackEarlyOnlyAtFullStrength) {
  struct TCase {
    bool ShotOnly;  // both banks stay empty
    int32_t Phase;
    int32_t Timer;  // odd, and before the gunships' window: nobody comes this frame
    bool OneAlive;
    int32_t PhaseAfter;
  };
  const std::vector<TCase> cases = {
      {false, 3, 1431, false, 2}, {false, 2, 1331, false, 1}, {false, 3, 1431, true, 3},
      {true, 3, 1431, false, 3},  {true, 1, 1301, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "shot only " << c.ShotOnly << " phase " << c.Phase);
    Start(1, c.ShotOnly);
    EnterLevel(40);
    Battle().LevelCounter.Count = c.Phase;
    Battle().SpawnTimer.Count = c.Timer;
    if (c.OneAlive) KeepOneAlive();
    Frame();
    EXPECT_EQ(Battle().LevelCounter.Count, c.PhaseAfter);
    EXPECT_EQ(Battle().SpawnTimer.Count, c.PhaseAfter == c.Phase ? c.Timer - 1
                                         : c.PhaseAfter == 0     ? 120
                                                                 : 1800);
  }
}

// Levels 50 to 100 bring nobody and last until the field is clear.
TEST_F(StageTest, ScriptEWaitsForAClearField) {
  Start(1);
  for (int32_t level = 50; level <= 100; level += 10) {
    SCOPED_TRACE(level);
    EnterLevel(level);
    KeepOneAlive();
    Frames(3);
    EXPECT_EQ(Battle().Level, level);
    EXPECT_EQ(Enemy().Count(), 1);
    Clear();
    Frame();
    EXPECT_EQ(Battle().LevelCounter.Count, 0);
    EXPECT_EQ(Battle().SpawnTimer.Count, 200);
    Frame();
    EXPECT_EQ(Battle().Level, level + 1);
    EXPECT_EQ(Battle().SpawnTimer.Count, 199);
  }
}

}  // namespace
