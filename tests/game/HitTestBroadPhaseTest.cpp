// The collision pass through the ship grid against the pass through every
// pair: over many crowded random fields, both must make the very same calls
// in the very same order. Shots and ships here write down every Hit, Cancel
// and Damage they get; some ships call in another ship when struck, and
// power shots burst into their blast on their first hit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_HitGrid.h"
#include "game/GameBattle_HitTest.h"
#include "game/GameBattle_Shot.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "support/BattleDriver.h"

namespace {

using platform::TVector2;

// One call the pass made, by whom, with what.
struct TCall {
  char Operation;  // 'H' Hit, 'C' Cancel, 'D' Damage
  int32_t Who;
  int32_t Amount;
  bool operator==(const TCall&) const = default;
};

void PrintTo(const TCall& Call, std::ostream* Out) {
  *Out << Call.Operation << Call.Who << "(" << Call.Amount << ")";
}

// The field's shared notebook, and what its ships may call in.
struct TNotebook {
  std::vector<TCall> Calls;
  int32_t NextId = 0;
  int32_t Joined = 0;  // ships called in during the pass
  game::TEnemy* Enemy = nullptr;
};

void AddShip(TNotebook& Book, int Kind, TVector2 At);

template <typename TBase>
class TLoggedShip : public TBase {
 public:
  TLoggedShip(TNotebook& ABook, game::TEnemy& Owner, TVector2 At)
      : TBase(Owner, At, 0.0L), Book(ABook), Id(ABook.NextId++) {}

  void Damage(int32_t Amount) override {
    Book.Calls.push_back({'D', Id, Amount});
    // Every seventh ship calls in another beside it, which the shots after
    // this one must meet.
    if (Id % 7 == 3 && Book.Joined < 40) {
      ++Book.Joined;
      AddShip(Book, Id % 3,
              {this->Position.X + static_cast<float>(Id % 11) - 5.0f, this->Position.Y + 12.0f});
    }
  }

 private:
  TNotebook& Book;
  int32_t Id;
};

void AddShip(TNotebook& Book, int Kind, TVector2 At) {
  game::TEnemy& enemy = *Book.Enemy;
  if (Kind == 0) {
    enemy.Enemies0.push_back(std::make_unique<TLoggedShip<game::TEnemy0>>(Book, enemy, At));
  } else if (Kind == 1) {
    enemy.Enemies1.push_back(std::make_unique<TLoggedShip<game::TEnemy1>>(Book, enemy, At));
  } else {
    enemy.Enemies2.push_back(std::make_unique<TLoggedShip<game::TEnemy2>>(Book, enemy, At));
  }
}

// A shot that writes down its calls, then does what its kind does (a power
// shot's first Hit starts its blast, which reaches much further).
template <typename TBase>
class TLoggedShot : public TBase {
 public:
  template <typename... TArgs>
  TLoggedShot(TNotebook& ABook, TArgs&&... Args)
      : TBase(std::forward<TArgs>(Args)...), Book(ABook), Id(ABook.NextId++) {}

  void Hit() override {
    Book.Calls.push_back({'H', Id, 0});
    TBase::Hit();
  }
  void Cancel() override {
    Book.Calls.push_back({'C', Id, 0});
    TBase::Cancel();
  }

 private:
  TNotebook& Book;
  int32_t Id;
};

// Everything the pass leaves behind besides the calls: the effects it added
// and the shots it sent back, and the fighter.
struct TAfterPass {
  std::vector<TCall> Calls;
  std::vector<std::string> Effects;
  std::vector<std::string> Shots;
  std::array<int32_t, 2> Energy{};
  int32_t Joined = 0;
};

std::string Describe(const char* Kind, TVector2 P, platform::Extended Angle) {
  return std::string(Kind) + " " + std::to_string(P.X) + " " + std::to_string(P.Y) + " " +
         std::to_string(static_cast<double>(Angle));
}

class HitTestBroadPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override { Game.StartBattle(0, false, 3); }

  game::TGameBattle& Battle() { return Game.Battle(); }

  // A coordinate of a crowded field: on a cell edge, a reach away from one,
  // a hair either side of one, anywhere near the fighter, or far away.
  static float Coordinate(std::mt19937& Random) {
    const float edge = 64.0f * static_cast<float>(static_cast<int>(Random() % 9) - 4);
    const float reaches[] = {0, 20, 21, 25, 65, 66, 70, 220, 221, 225, 175};
    const float reach = reaches[Random() % 11] * (Random() % 2 ? 1.0f : -1.0f);
    switch (Random() % 10) {
      case 0:
        return edge;
      case 1:
      case 2:
        return edge + reach;
      case 3:
        return std::nextafter(edge + reach, Random() % 2 ? 1e9f : -1e9f);
      case 4:
        // Far out: beyond the grid, huge, or not a place at all.
        return std::array{5000.0f, -1e7f, 3e38f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}[Random() % 5];
      default:
        return std::uniform_real_distribution<float>(-300.0f, 300.0f)(Random);
    }
  }
  static TVector2 Spot(std::mt19937& Random) {
    TVector2 p{Coordinate(Random), Coordinate(Random)};
    // Most of the field stays crowded near the fighter.
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > 1000) {
      if (Random() % 4 != 0) p = {Coordinate(Random) * 0.01f, p.Y};
    }
    return p;
  }

  // A field made from Seed: ships of the three kinds, bolts, power shots
  // (some already bursting), beams, enemy shots, and the fighter with or
  // without its barrier.
  void MakeField(uint32_t Seed) {
    std::mt19937 random(Seed);
    game::TGameBattle& battle = Battle();
    battle.Enemy->Start();
    battle.Shot->Start();
    battle.EnemyShot->Start();
    battle.Effect->Start();
    battle.Fighter->Start();
    platform::SetRandSeed(Seed);
    Book = TNotebook{};
    Book.Enemy = battle.Enemy.get();
    const int ships = 20 + static_cast<int>(random() % 200);
    for (int i = 0; i < ships; ++i) AddShip(Book, static_cast<int>(random() % 3), Spot(random));
    const int bolts = static_cast<int>(random() % 150);
    for (int i = 0; i < bolts; ++i) {
      battle.Shot->NormalShots.push_back(std::make_unique<TLoggedShot<game::TNormalShot>>(
          Book, *battle.Shot, Spot(random), 0xFF00FF00, 0.5L, 0.0L, 300));
    }
    const int balls = static_cast<int>(random() % 12);
    for (int i = 0; i < balls; ++i) {
      battle.Shot->PowerShots.push_back(std::make_unique<TLoggedShot<game::TPowerShot>>(
          Book, *battle.Shot, Spot(random), 0xFFFFFFFF, 1.0L, 0.0L, false, 0.0L, 100));
      if (random() % 4 == 0) battle.Shot->PowerShots.back()->BlastStage = 2;
    }
    const int beams = static_cast<int>(random() % 3);
    for (int i = 0; i < beams; ++i) {
      const float angle = std::uniform_real_distribution<float>(0.0f, 6.3f)(random);
      const float width = std::array{1.0f, 40.0f, 300.0f}[random() % 3];
      battle.Shot->Blasters.push_back(std::make_unique<TLoggedShot<game::TBlaster>>(
          Book, *battle.Shot, Spot(random), 0xFF8080FF, angle, width, 200, BeamAlive));
      battle.Shot->Blasters.back()->Active = random() % 4 != 0;
    }
    std::uniform_real_distribution<float> nearFighter(-160.0f, 160.0f);
    for (int i = 0; i < 20; ++i) {
      const TVector2 at{nearFighter(random), nearFighter(random)};
      if (i % 2 == 0) {
        battle.EnemyShot->NormalShots.push_back(std::make_unique<TLoggedShot<game::TNormalShot>>(
            Book, *battle.EnemyShot, at, 0xFFFF0000, 2.0L, 0.0L, 50));
      } else {
        battle.EnemyShot->PowerShots.push_back(std::make_unique<TLoggedShot<game::TPowerShot>>(
            Book, *battle.EnemyShot, at, 0xFFFF0000, 2.0L, 0.0L, false, 0.0L, 80));
      }
    }
    battle.Fighter->WeaponState = random() % 2 ? 3 : 1;
    battle.Fighter->Invulnerability = static_cast<int32_t>(random() % 2);
    battle.Fighter->Energy = {static_cast<int32_t>(random() % 10000), 5000};
  }

  TAfterPass After() {
    TAfterPass after{Book.Calls, {}, {}, Battle().Fighter->Energy, Book.Joined};
    for (const auto& effect : Battle().Effect->Effects) {
      after.Effects.push_back(Describe(typeid(*effect).name(), effect->Position, effect->Angle));
    }
    for (const auto& shot : Battle().Shot->NormalShots) {
      after.Shots.push_back(Describe("bolt", shot->Position, shot->Angle));
    }
    for (const auto& shot : Battle().Shot->PowerShots) {
      after.Shots.push_back(Describe("ball", shot->Position, shot->Angle));
    }
    return after;
  }

  bool BeamAlive = false;  // outlives the battle, which frees the beams
  TNotebook Book;
  game::THitGrids Grids;
  testing_support::TBattleDriver Game;
};

TEST_F(HitTestBroadPhaseTest, MakesTheSameCallsInTheSameOrderAsEveryPair) {
  std::size_t calls = 0;
  int32_t joined = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    MakeField(seed);
    game::HitTestAllPairs(Battle());
    const TAfterPass allPairs = After();
    MakeField(seed);
    // Even the smallest field goes through the grid.
    game::HitTestBroadPhase(Battle(), Grids, 0);
    const TAfterPass broadPhase = After();
    ASSERT_EQ(broadPhase.Calls, allPairs.Calls);
    ASSERT_EQ(broadPhase.Effects, allPairs.Effects);
    ASSERT_EQ(broadPhase.Shots, allPairs.Shots);
    ASSERT_EQ(broadPhase.Energy, allPairs.Energy);
    calls += allPairs.Calls.size();
    joined += allPairs.Joined;
  }
  // The fields were crowded enough to matter.
  EXPECT_GT(calls, 10000u);
  EXPECT_GT(joined, 1000);
}

}  // namespace
