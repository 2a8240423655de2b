// The collision pass on a real battle: shots placed by the test beside ships
// that stand still (a gunship within 1000 pixels, nose on the fighter, sits
// charging) or whose next position is foreseen from their last two.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "platform/system/MathPack.h"
#include "support/BattleDriver.h"

namespace {

using platform::TVector2;

enum class TShotKind { Bolt, PowerShot, Blast };

class HitTestTest : public ::testing::Test {
 protected:
  void SetUp() override { Game.StartBattle(0, false, 3); }

  game::TGameBattle& Battle() { return Game.Battle(); }
  game::TEnemy& Enemy() { return *Battle().Enemy; }
  game::TShot& Shot() { return *Battle().Shot; }
  game::TShot& EnemyShot() { return *Battle().EnemyShot; }
  game::TFighter& Fighter() { return *Battle().Fighter; }

  // One frame in which the spawner adds nobody.
  void Frame() {
    Battle().SpawnTimer.Count = 100000;
    Battle().LevelCounter.Count = 600;
    Game.Frame();
  }
  void ClearField() {
    Enemy().Start();
    Shot().Start();
    EnemyShot().Start();
    Battle().Effect->Start();
  }

  // A gunship that turns its nose on the fighter and charges where it is.
  game::TEnemy1& Gunship(TVector2 P) {
    Enemy().AddEnemy(1, P, platform::AngleOfXY(-P.X, -P.Y));
    return *Enemy().Enemies1.back();
  }
  game::TEnemyObject& Ship(int Kind, size_t I) {
    if (Kind == 0) return *Enemy().Enemies0[I];
    if (Kind == 1) return *Enemy().Enemies1[I];
    return *Enemy().Enemies2[I];
  }

  // A player's shot standing at P: a bolt of 300, or a power shot of 100,
  // already blasting (at triple power) in the Blast case.
  void AddShot(TShotKind Kind, TVector2 P) {
    if (Kind == TShotKind::Bolt) {
      Shot().AddNormalShot(P, 0xFF00FF00, 0, 0, 300);
      return;
    }
    Shot().AddPowerShot(P, 0xFFFFFFFF, 0, 0, false, 0, 100);
    if (Kind == TShotKind::Blast) Shot().PowerShots.back()->Hit();
  }

  template <typename T>
  std::vector<const T*> EffectsOf() {
    std::vector<const T*> found;
    for (const auto& effect : Battle().Effect->Effects) {
      if (const auto* e = dynamic_cast<const T*>(effect.get())) found.push_back(e);
    }
    return found;
  }

  bool BeamAlive = false;  // outlives the battle, which frees the beam
  testing_support::TBattleDriver Game;
};

// d² must be strictly below the square of the reach.
TEST_F(HitTestTest, AShotStrikesAGunshipOnlyStrictlyWithinItsReach) {
  struct TCase {
    TShotKind Kind;
    float Distance;
    int32_t HitPoints;
  };
  const std::vector<TCase> cases = {
      {TShotKind::Bolt, 21.0f, 4000},      {TShotKind::Bolt, 20.99f, 3700},
      {TShotKind::PowerShot, 66.0f, 4000}, {TShotKind::PowerShot, 65.99f, 3900},
      {TShotKind::Blast, 221.0f, 4000},    {TShotKind::Blast, 220.99f, 3700},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Distance);
    ClearField();
    game::TEnemy1& gunship = Gunship({300, 0});
    AddShot(c.Kind, {300, -c.Distance});
    Frame();
    ASSERT_EQ(gunship.Position.X, 300);
    ASSERT_EQ(gunship.Position.Y, 0);
    EXPECT_EQ(gunship.HitPoints, c.HitPoints);
  }
}

// Each kind's reach, bolts 20, 21, 25; power shots 45 further; their blast 200 further.
TEST_F(HitTestTest, EachKindOfShipHasItsOwnReach) {
  struct TCase {
    int Kind;
    TShotKind Shot;
    float Reach;
    int32_t Damage;
  };
  const std::vector<TCase> cases = {
      {0, TShotKind::Bolt, 20, 300},      {1, TShotKind::Bolt, 21, 300},
      {2, TShotKind::Bolt, 25, 300},      {0, TShotKind::PowerShot, 65, 100},
      {1, TShotKind::PowerShot, 66, 100}, {2, TShotKind::PowerShot, 70, 100},
      {0, TShotKind::Blast, 220, 300},    {1, TShotKind::Blast, 221, 300},
      {2, TShotKind::Blast, 225, 300},
  };
  for (const TCase& c : cases) {
    for (float miss : {-0.5f, 0.5f}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " reach " << c.Reach + miss);
      ClearField();
      const TVector2 start{400, 0};
      Enemy().AddEnemy(c.Kind, start, platform::Pi);
      game::TEnemyObject& ship = Ship(c.Kind, 0);
      Frame();
      const TVector2 p1 = ship.Position;
      Frame();
      const TVector2 p2 = ship.Position;
      const TVector2 next{2 * p2.X - p1.X, 2 * p2.Y - p1.Y};
      AddShot(c.Shot, {next.X, next.Y - (c.Reach + miss)});
      const int32_t before = ship.HitPoints;
      Frame();
      ASSERT_LT(std::hypot(ship.Position.X - next.X, ship.Position.Y - next.Y), 0.1);
      EXPECT_EQ(ship.HitPoints, miss < 0 ? before - c.Damage : before);
    }
  }
}

// Nothing is skipped: a spent bolt still deals its power to the next ship,
// though it leaves one mark only.
TEST_F(HitTestTest, OneBoltDamagesTwoShipsWithinReach) {
  ClearField();
  game::TEnemy1& first = Gunship({300, 10});
  game::TEnemy1& second = Gunship({300, -10});
  AddShot(TShotKind::Bolt, {300, 0});
  Frame();
  EXPECT_EQ(first.HitPoints, 3700);
  EXPECT_EQ(second.HitPoints, 3700);
  EXPECT_TRUE(Shot().NormalShots[0]->Finished);
  EXPECT_EQ(EffectsOf<game::TShotMark>().size(), 1u);
}

// The power shot's reach is read for every pair: once it has struck, the
// ships after it in the list meet its blast.
TEST_F(HitTestTest, APowerShotThatStrikesMeetsTheShipsAfterItWithItsBlast) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    ClearField();
    const TVector2 nearSpot{300, 60};
    const TVector2 farSpot{300, -200};
    game::TEnemy1& a = Gunship(nearFirst ? nearSpot : farSpot);
    game::TEnemy1& b = Gunship(nearFirst ? farSpot : nearSpot);
    game::TEnemy1& nearShip = nearFirst ? a : b;
    game::TEnemy1& farShip = nearFirst ? b : a;
    AddShot(TShotKind::PowerShot, {300, 0});
    Frame();
    EXPECT_EQ(nearShip.HitPoints, 3900);
    EXPECT_EQ(farShip.HitPoints, nearFirst ? 3900 : 4000);
    EXPECT_EQ(Shot().PowerShots[0]->BlastStage, 1);
  }
}

// A 300-wide beam reaches 150 + 21 pixels from its line, from muzzle to tip,
// and throws a spark along itself from every ship it strikes.
TEST_F(HitTestTest, TheBeamStrikesAlongItsWholeLength) {
  struct TCase {
    TVector2 Position;
    bool Struck;
  };
  const std::vector<TCase> cases = {
      {{-985, 170.5f}, true}, {{-985, -171.5f}, false}, {{0, -170.5f}, true},
      {{0, 171.5f}, false},   {{985, 170.5f}, true},    {{985, -171.5f}, false},
  };
  ClearField();
  for (const TCase& c : cases) Gunship(c.Position);
  game::TBlaster* beam = Shot().AddBlaster({-1000, 0}, 0xFF7F7FFF, 0, 300, 300, BeamAlive);
  beam->Color = 0xFF7F7FFF;  // as the fighter steers it: the bank colour, opaque
  Frame();
  std::vector<TVector2> sparks;
  for (const game::TBall* ball : EffectsOf<game::TBall>()) {
    if (ball->Scale != 2.5L) continue;
    EXPECT_EQ(ball->Velocity.X, 5);
    EXPECT_EQ(ball->Velocity.Y, 0);
    EXPECT_EQ(ball->Color, 0x3F7F7FFFu);
    sparks.push_back(ball->Position);
  }
  std::vector<TVector2> struck;
  for (size_t i = 0; i < cases.size(); ++i) {
    const game::TEnemy1& ship = *Enemy().Enemies1[i];
    EXPECT_EQ(ship.HitPoints, cases[i].Struck ? 3700 : 4000) << i;
    if (cases[i].Struck) struck.push_back(ship.Position);
  }
  ASSERT_EQ(sparks.size(), struck.size());
  for (size_t i = 0; i < sparks.size(); ++i) {
    EXPECT_EQ(sparks[i].X, struck[i].X);
    EXPECT_EQ(sparks[i].Y, struck[i].Y);
  }

  // A released beam fades without striking.
  beam->Release();
  Frame();
  EXPECT_EQ(Enemy().Enemies1[0]->HitPoints, 3700);
}

class BarrierTest : public HitTestTest {
 protected:
  // The sight brought near the fighter and the button held: the barrier rises.
  void RaiseBarrier() {
    const TVector2 sight = Battle().Sight->Position;
    Game.MouseMotion(static_cast<int>(-sight.X), static_cast<int>(-50 - sight.Y));
    Frame();
    Game.Mouse(SDL_BUTTON_LEFT, true);
    Frame();
    ASSERT_EQ(Fighter().WeaponState, 3);
  }
};

TEST_F(BarrierTest, ReflectedShotsComeBackWithARingColouredByTheBank) {
  struct TCase {
    int32_t Energy;  // what the bank holds when the pass runs
    uint32_t Ring;
  };
  const std::vector<TCase> cases = {
      {3333, 0xFF3F3F}, {3334, 0xFFFF00}, {6666, 0xFFFF00}, {6667, 0x00FFFF}};
  RaiseBarrier();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Energy);
    ClearField();
    // Holding the barrier costs 100 a frame before the pass.
    Fighter().Energy[Fighter().ActiveBank] = c.Energy + 100;
    EnemyShot().AddNormalShot({50, 0}, 0xFFFFFF00, static_cast<float>(platform::Pi / 2), 0, 300);
    EnemyShot().AddNormalShot({100, 0}, 0xFFFFFF00, 0, 0, 300);  // not within 100
    EnemyShot().AddPowerShot({0, 144.9f}, 0xFFFFFF7F, 1, 0, false, 0, 1000);
    EnemyShot().AddPowerShot({0, -145}, 0xFFFFFF7F, 1, 0, false, 0, 1000);  // not within 145
    Frame();
    ASSERT_EQ(Fighter().WeaponState, 3);

    EXPECT_TRUE(EnemyShot().NormalShots[0]->Finished);
    EXPECT_FALSE(EnemyShot().NormalShots[1]->Finished);
    EXPECT_TRUE(EnemyShot().PowerShots[0]->Finished);
    EXPECT_FALSE(EnemyShot().PowerShots[1]->Finished);

    // The pass runs last: its two rings follow the power shots' trails.
    const auto rings = EffectsOf<game::TRing>();
    ASSERT_EQ(rings.size(), 4u);
    const game::TRing& boltRing = *rings[2];
    EXPECT_EQ(boltRing.Cell, 0);
    EXPECT_EQ(boltRing.Life, 10);
    EXPECT_EQ(boltRing.Color, c.Ring);
    EXPECT_EQ(boltRing.GrowX, 0.2L);
    EXPECT_EQ(boltRing.GrowY, 1.5L);
    EXPECT_EQ(boltRing.RingAngle, static_cast<float>(platform::Pi / 2));
    EXPECT_EQ(boltRing.Position.X, 50);
    const game::TRing& ballRing = *rings[3];
    EXPECT_EQ(ballRing.Cell, 1);
    EXPECT_EQ(ballRing.Life, 20);
    EXPECT_EQ(ballRing.Color, c.Ring);
    EXPECT_EQ(ballRing.GrowX, 0.2L);
    EXPECT_EQ(ballRing.GrowY, 1.5L);

    ASSERT_EQ(Shot().NormalShots.size(), 1u);
    const game::TNormalShot& bolt = *Shot().NormalShots[0];
    EXPECT_EQ(bolt.Color, 0xFF00FFFFu);
    EXPECT_EQ(bolt.Angle, static_cast<float>(3 * platform::Pi / 2));
    EXPECT_EQ(bolt.Speed, 30);
    EXPECT_EQ(bolt.Power, 300);
    EXPECT_EQ(bolt.Position.X, 50);
    ASSERT_EQ(Shot().PowerShots.size(), 1u);
    const game::TPowerShot& ball = *Shot().PowerShots[0];
    EXPECT_EQ(ball.Color, 0xFF7FFFFFu);
    EXPECT_EQ(ball.Angle, static_cast<float>(1 + platform::Pi));
    EXPECT_EQ(ball.Speed, 40);
    EXPECT_FALSE(ball.Homing);
    EXPECT_EQ(ball.Power, 1000);
  }
}

// The turned-back bolt joins the player's shots after the player's blocks:
// a gunship beside it is struck only in the next frame.
TEST_F(BarrierTest, AReflectedBoltStrikesFromTheNextFrameOn) {
  RaiseBarrier();
  ClearField();
  game::TEnemy1& gunship = Gunship({50, -10});
  EnemyShot().AddNormalShot({50, 0}, 0xFFFFFF00, static_cast<float>(platform::Pi / 2), 0, 300);
  Frame();
  ASSERT_EQ(Shot().NormalShots.size(), 1u);
  EXPECT_EQ(gunship.HitPoints, 4000);
  Frame();
  EXPECT_EQ(gunship.HitPoints, 3700);
}

// A blast right on the fighter does nothing through the barrier.
TEST_F(BarrierTest, AnExplodingPowerShotIsNeitherTurnedBackNorFelt) {
  RaiseBarrier();
  ClearField();
  EnemyShot().AddPowerShot({0, 0}, 0xFFFFFF7F, 1, 0, false, 0, 1000);
  EnemyShot().PowerShots[0]->Hit();
  Frame();
  EXPECT_EQ(Fighter().Shield, 10000);
  EXPECT_TRUE(Shot().PowerShots.empty());
  EXPECT_EQ(EnemyShot().PowerShots[0]->BlastStage, 2);
}

// Shots that reach the fighter are used up; they hurt it (halved while idle)
// only while it is not invulnerable.
TEST_F(HitTestTest, EnemyShotsStrikeTheFighterWithinTheirReach) {
  struct TCase {
    TShotKind Kind;
    float Distance;
    int32_t Invulnerability;
    bool Used;
    int32_t Shield;
  };
  const std::vector<TCase> cases = {
      {TShotKind::Bolt, 14.9f, 0, true, 9850},     {TShotKind::Bolt, 15, 0, false, 10000},
      {TShotKind::Bolt, 0, 1000, true, 10000},     {TShotKind::PowerShot, 59.9f, 0, true, 9500},
      {TShotKind::PowerShot, 60, 0, false, 10000}, {TShotKind::Blast, 214.9f, 0, true, 8500},
      {TShotKind::Blast, 215, 0, false, 10000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Distance << " invulnerable " << c.Invulnerability);
    ClearField();
    Fighter().Shield = 10000;
    Fighter().ShieldDelay = 0;
    Fighter().Invulnerability = c.Invulnerability;
    if (c.Kind == TShotKind::Bolt) {
      EnemyShot().AddNormalShot({0, c.Distance}, 0xFFFFFF00, 0, 0, 300);
    } else {
      EnemyShot().AddPowerShot({c.Distance, 0}, 0xFFFFFF7F, 0, 0, false, 0, 1000);
      if (c.Kind == TShotKind::Blast) EnemyShot().PowerShots[0]->Hit();
    }
    Frame();
    EXPECT_EQ(Fighter().Shield, c.Shield);
    if (c.Kind == TShotKind::Bolt) {
      EXPECT_EQ(EnemyShot().NormalShots[0]->Finished, c.Used);
    } else if (c.Kind == TShotKind::PowerShot) {
      EXPECT_EQ(EnemyShot().PowerShots[0]->BlastStage, c.Used ? 1 : 0);
    }
  }
}

TEST_F(HitTestTest, AfterTheFighterIsDestroyedOnlyThePlayersShotsStillStrike) {
  ClearField();
  Fighter().Damage(40000);  // the spare armour
  Fighter().Damage(40000);
  ASSERT_TRUE(Fighter().Destroyed);
  game::TEnemy1& gunship = Gunship({300, 0});
  AddShot(TShotKind::Bolt, {300, 5});
  EnemyShot().AddNormalShot({0, 0}, 0xFFFFFF00, 0, 0, 300);
  Frame();
  EXPECT_EQ(gunship.HitPoints, 3700);
  EXPECT_FALSE(EnemyShot().NormalShots[0]->Finished);
}

}  // namespace
