/*
 * Tests of the battle's three enemy kinds, driven by calling Move, Damage and Draw directly on
 * ships placed with AddEnemy, so that no wave or frame logic runs. The fixture runs one frame,
 * picks the first title entry, enters battle mode and fixes the random seed, so each test draws
 * the same numbers. Ships are placed around the origin, and distances in the tests are measured
 * from there. Each case checks positions, headings, phases, timers and the shot and effect lists
 * against frame counts worked out by hand. The drawing checks read only what a ship itself queued
 * on the scene's overlay queue.
 */
#include "game/GameBattle_Enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/QDUtility.h"
#include "engine/Utility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Shot.h"
#include "game/GameMainDefinitions.h"
#include "game/GameTitle.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "support/GameDriver.h"

namespace {

using game::TEnemy0;
using game::TEnemy1;
using game::TEnemy2;
using platform::Pi;
using platform::TVector2;

// A battle just started, whose enemies the tests place and run by hand, so
// that no wave and no collision pass gets in the way.
class EnemyTest : public ::testing::Test {
 protected:
  // One frame runs first so that Main and its title exist. The seed is set after SetMode, so
  // whatever setting up the battle draws does not shift the tests' numbers.
  void SetUp() override {
    Game.Frame();
    Game.Main().Title->Cursor = 0;
    Game.Main().SetMode(game::ModeBattle);
    platform::SetRandSeed(7);
  }

  game::TGameBattle& Battle() { return *Game.Main().Battle; }
  game::TEnemy& Enemies() { return *Battle().Enemy; }
  game::TShot& EnemyShots() { return *Battle().EnemyShot; }
  std::size_t EffectCount() { return Battle().Effect->Effects.size(); }

  // AddEnemy appends to the kind's own list, so back() is the ship just added. It stays so only
  // while that list is not cleared or reordered in between.
  TEnemy0& Add0(TVector2 Position, platform::Extended Heading) {
    Enemies().AddEnemy(0, Position, Heading);
    return *Enemies().Enemies0.back();
  }
  TEnemy1& Add1(TVector2 Position, platform::Extended Heading) {
    Enemies().AddEnemy(1, Position, Heading);
    return *Enemies().Enemies1.back();
  }
  TEnemy2& Add2(TVector2 Position, platform::Extended Heading) {
    Enemies().AddEnemy(2, Position, Heading);
    return *Enemies().Enemies2.back();
  }

  // The next Random(N) the battle will draw, without drawing it.
  static int32_t PeekRandom(int32_t N) {
    // The draw is made and the seed put back, so the battle's next Random(N) repeats this value.
    // That holds only if the next draw uses the same N.
    const uint64_t state = platform::RandSeed();
    const int32_t value = platform::Random(N);
    platform::SetRandSeed(state);
    return value;
  }

  // Queues what Ship draws now and keeps it in Game.Queued.
  void DrawOnly(game::TEnemyObject& Ship) {
    // Only entries queued after this count is taken are copied. Whatever earlier frames queued
    // stays out of Game.Queued.
    const std::size_t before = Game.Main().Scene->OverlayQueue().size();
    Ship.Draw();
    const auto& queue = Game.Main().Scene->OverlayQueue();
    Game.Queued.assign(queue.begin() + static_cast<std::ptrdiff_t>(before), queue.end());
  }

  testing_support::TGameDriver Game;
};

// Each kind must take exactly Hits bolts of 300 before it falls. Kind 0 survives 9 blows (2700)
// and falls at the 10th (3000).
TEST_F(EnemyTest, BoltsNeededPerKindAndASingleExplosion) {
  struct TCase {
    int32_t Kind;
    int Hits;             // bolts of power 300
    std::size_t Effects;  // bombs and rings of the explosion
  };
  for (const TCase& c : {TCase{0, 10, 2}, TCase{1, 14, 11}, TCase{2, 67, 20}}) {
    Enemies().AddEnemy(c.Kind, {300, 0}, 0);
    ASSERT_EQ(Enemies().Count(), 1);
    game::TEnemyObject* ship =
        c.Kind == 0   ? static_cast<game::TEnemyObject*>(Enemies().Enemies0.back().get())
        : c.Kind == 1 ? static_cast<game::TEnemyObject*>(Enemies().Enemies1.back().get())
                      : Enemies().Enemies2.back().get();
    const std::size_t effects = EffectCount();
    // Counting from 1 gives Hits-1 blows, leaving the last one for the checks below.
    for (int i = 1; i < c.Hits; ++i) ship->Damage(300);
    EXPECT_FALSE(ship->Finished) << c.Kind;
    EXPECT_EQ(EffectCount(), effects) << c.Kind;
    ship->Damage(300);
    EXPECT_TRUE(ship->Finished) << c.Kind;
    EXPECT_EQ(EffectCount(), effects + c.Effects) << c.Kind;
    // More shots in the same pass strike a wreck: no second explosion.
    ship->Damage(300);
    EXPECT_EQ(EffectCount(), effects + c.Effects) << c.Kind;
    // Move removes the finished ship, so each kind's list is empty again before the next case.
    Enemies().Move();
    EXPECT_EQ(Enemies().Count(), 0) << c.Kind;
  }
}

TEST_F(EnemyTest, AddEnemyIgnoresUnknownKinds) {
  Enemies().AddEnemy(3, {0, 0}, 0);
  Enemies().AddEnemy(-1, {0, 0}, 0);
  EXPECT_EQ(Enemies().Count(), 0);
}

TEST_F(EnemyTest, FighterWaits60FramesInLineThenFiresEveryFourth) {
  // From (900,0) a heading of Pi faces the origin, so Pi+0.5 is out of line (AimState 0).
  TEnemy0& ship = Add0({900, 0}, Pi + 0.5L);  // looking 0.5 away from the fighter
  ship.LockTime = 100;
  ship.Move();
  EXPECT_EQ(ship.AimState, 0);
  EXPECT_EQ(ship.FireTimer.Count, 60);
  EXPECT_EQ(ship.LockTime, 99);  // looking away wears the lock off
  EXPECT_TRUE(EnemyShots().NormalShots.empty());

  // Set back on the line and facing straight in, the ship waits through frames 1 to 60 (AimState
  // 1). It fires at 61, then every 4th frame: 61, 65, 69, 73.
  ship.Position = {900, 0};
  ship.Heading = Pi;
  std::vector<int> fired;
  for (int frame = 1; frame <= 73; ++frame) {
    ship.Move();
    const std::size_t shots = EnemyShots().NormalShots.size();
    if (shots > fired.size()) {
      fired.push_back(frame);
      EXPECT_EQ(ship.AimState, 2);
      const game::TNormalShot& bolt = *EnemyShots().NormalShots.back();
      EXPECT_EQ(bolt.Color, 0xFFFFFF00u);
      EXPECT_EQ(bolt.Power, 300);
      EXPECT_EQ(bolt.Speed, 20);
      EXPECT_EQ(bolt.Position.X, ship.Position.X);
      EXPECT_GE(bolt.Angle, ship.Heading - 0.01L - 1e-6L);
      EXPECT_LT(bolt.Angle, ship.Heading - 0.01L + 0.02L * 2 * Pi);
    } else {
      EXPECT_EQ(ship.AimState, 1) << frame;
    }
  }
  EXPECT_EQ(fired, (std::vector<int>{61, 65, 69, 73}));
  // The lock fell to 99 on the first move and then rises by one on each of the 73 frames in line.
  EXPECT_EQ(ship.LockTime, 99 + 73);  // staying on target builds the lock up
}

TEST_F(EnemyTest, FighterInLineFromAfarHoldsFireUntilWithin1000Pixels) {
  // Loop exits on the first frame with squared distance under 1,000,000 (1000 pixels). Every frame
  // before that must hold fire. The bound of 20 frames stops a ship that never closes in.
  TEnemy0& ship = Add0({1030, 0}, Pi);
  int frames = 0;
  while (true) {
    ship.Move();
    ++frames;
    ASSERT_LT(frames, 20);
    if (engine::VectorLengthSq(ship.Position) < 1000000) break;
    EXPECT_EQ(ship.AimState, 1);
    EXPECT_EQ(ship.FireTimer.Count, 0);
    EXPECT_TRUE(EnemyShots().NormalShots.empty());
  }
  // The first frame in range fires at once.
  EXPECT_EQ(ship.AimState, 2);
  EXPECT_EQ(EnemyShots().NormalShots.size(), 1u);
}

TEST_F(EnemyTest, GunshipFromAfarDashesStraightInAndNeverFires) {
  TEnemy1& ship = Add1({3000, 0}, 0);
  ship.Drift = {-10, 0};
  // This models the dash by hand. Each frame x moves by drift minus 20, then drift becomes 0.95 of
  // itself, rounded through float like the ship's field. First frame: 3000 - 10 - 20 = 2970, drift
  // -9.5. The loop stops once the next step would end within 1000.
  platform::Extended x = 3000, drift = -10;
  while (x + drift > 1000) {
    ship.Move();
    x += drift - 20;
    drift = static_cast<float>(drift * 0.95L);
    ASSERT_NEAR(ship.Position.X, static_cast<double>(x), 1e-2);
    ASSERT_NEAR(ship.Position.Y, 0, 1e-3);
    EXPECT_NEAR(static_cast<double>(ship.Heading), static_cast<double>(Pi), 1e-6);
    EXPECT_EQ(ship.Phase, 0);
    EXPECT_EQ(ship.AimState, 0);
  }
  EXPECT_TRUE(EnemyShots().PowerShots.empty());
  // Within 1000 pixels and facing the fighter: it starts charging.
  ship.Move();
  EXPECT_EQ(ship.Phase, 1000);
}

TEST_F(EnemyTest, GunshipFacingAwayDriftsFor100FramesThenDecidesAgain) {
  TEnemy1& ship = Add1({500, 0}, 0);
  // The peek predicts the direction index for the 20-pixel impulse that a ship facing away
  // (heading 0 at (500,0)) picks on its first move.
  const TVector2 impulse = platform::RotateByIndex({20, 0}, PeekRandom(4096));
  ship.Move();
  EXPECT_EQ(ship.Phase, 1);
  EXPECT_EQ(ship.Drift.X, impulse.X);
  EXPECT_EQ(ship.Drift.Y, impulse.Y);
  EXPECT_EQ(ship.Position.X, 500);  // the impulse takes effect from the next frame

  ship.Move();
  EXPECT_NEAR(ship.Position.X, 500 + impulse.X, 1e-3);
  EXPECT_NEAR(ship.Position.Y, impulse.Y, 1e-3);
  EXPECT_NEAR(ship.Drift.X, impulse.X * 0.95, 1e-4);
  EXPECT_EQ(ship.Phase, 2);
  // 98 more moves take the phase from 2 to 100; the next one returns it to 0, so the drift lasts
  // 100 frames.
  for (int i = 0; i < 98; ++i) ship.Move();
  EXPECT_EQ(ship.Phase, 100);
  ship.Move();
  EXPECT_EQ(ship.Phase, 0);
  EXPECT_TRUE(EnemyShots().PowerShots.empty());
}

TEST_F(EnemyTest, GunshipCharges80FramesFiresAtPhase1080AndRests) {
  // Facing the origin at 300 pixels, the first move starts the charge at phase 1000.
  TEnemy1& ship = Add1({300, 0}, Pi);
  ship.Move();
  ASSERT_EQ(ship.Phase, 1000);

  const std::size_t effects = EffectCount();
  for (int i = 0; i < 80; ++i) {
    // Moving the ship past the fighter halfway through does not stop the charge; the phase still
    // reaches 1080.
    if (i == 40) ship.Position = {-300, 0};  // the fighter is behind it now
    ship.Move();
    EXPECT_EQ(ship.AimState, i % 2 == 0 ? 1 : 2) << i;
    if (i == 5) {
      DrawOnly(ship);
      const auto glow = Game.Drawn(Enemies().Cells, "Ball", 0);
      ASSERT_EQ(glow.size(), 1u);
      EXPECT_EQ(glow[0].Blend, game::draw::BlendAdd);
      EXPECT_EQ(glow[0].Vertices[0].Diffuse, 0xFFBFBFFFu);
    }
  }
  // A ring flashes at the gun every 20 frames of the charge.
  ASSERT_EQ(EffectCount(), effects + 4);
  for (std::size_t i = effects; i < EffectCount(); ++i) {
    const auto* ring = dynamic_cast<game::TRing*>(Battle().Effect->Effects[i].get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Cell, 1);
    EXPECT_EQ(ring->Color, 0xBFBFFFu);
  }
  EXPECT_EQ(ship.Phase, 1080);
  EXPECT_TRUE(EnemyShots().PowerShots.empty());

  // The 81st move fires the single power shot at phase 1081. Then 219 moves reach 1300, and the
  // next resets to 0 without a second shot.
  ship.Move();
  ASSERT_EQ(EnemyShots().PowerShots.size(), 1u);
  const game::TPowerShot& shot = *EnemyShots().PowerShots[0];
  EXPECT_EQ(shot.Power, 1000);
  EXPECT_EQ(shot.Color, 0xFFFFFF7Fu);
  EXPECT_EQ(shot.Speed, 40);
  EXPECT_FALSE(shot.Homing);
  EXPECT_FLOAT_EQ(static_cast<float>(shot.Angle), static_cast<float>(ship.Heading));
  EXPECT_EQ(ship.AimState, 1);
  EXPECT_EQ(ship.Phase, 1081);

  DrawOnly(ship);
  EXPECT_TRUE(Game.Drawn(Enemies().Cells, "Ball", 0).empty());
  for (int i = 0; i < 219; ++i) ship.Move();
  EXPECT_EQ(ship.Phase, 1300);
  EXPECT_EQ(ship.AimState, 1);
  ship.Move();
  EXPECT_EQ(ship.Phase, 0);
  EXPECT_EQ(EnemyShots().PowerShots.size(), 1u);
}

TEST_F(EnemyTest, CruiserTurnsOnlyWhenFarOrFacingTheFighter) {
  struct TCase {
    TVector2 Position;
    platform::Extended Heading;
    platform::Extended Turn;  // expected change of heading in one frame
  };
  // Each frame's turn is either 0 or 0.008 radians. Its sign depends on whether the origin lies to
  // the right (Pi-1) or the left (Pi+1) of the nose.
  const std::vector<TCase> cases = {
      {{500, 0}, 0, 0},                   // fighter behind, near: straight on
      {{500, 0}, Pi / 2 - 0.1L, 0},       // just behind the beam, near
      {{1300, 0}, 0, 0.008L},             // behind but far: comes about
      {{500, 0}, Pi - 1, 0.008L},         // ahead to the right
      {{500, 0}, Pi + 1, -0.008L},        // ahead to the left
      {{500, 0}, Pi / 2 + 0.1L, 0.008L},  // just ahead of the beam
  };
  for (const TCase& c : cases) {
    TEnemy2& ship = Add2(c.Position, c.Heading);
    ship.Move();
    EXPECT_NEAR(static_cast<double>(ship.Heading), static_cast<double>(c.Heading + c.Turn), 1e-9)
        << c.Position.X << " " << static_cast<double>(c.Heading);
  }
}

TEST_F(EnemyTest, CruiserFliesOnUntil1200PixelsAwayBeforeTurning) {
  TEnemy2& ship = Add2({500, 0}, 0);
  int frames = 0;
  // 1,440,000 is 1200 squared. The heading must stay 0 until then, and the first move beyond must
  // turn by 0.008. The frame bound stops a ship that never gets that far.
  while (engine::VectorLengthSq(ship.Position) < 1440000) {
    ship.Move();
    ASSERT_EQ(ship.Heading, 0);
    ASSERT_LT(++frames, 400);
  }
  EXPECT_EQ(ship.LockTime, 0);
  ship.Move();
  EXPECT_NEAR(static_cast<double>(ship.Heading), 0.008, 1e-9);
}

TEST_F(EnemyTest, CruiserFiresMirroredPairsEveryThirdFrame) {
  TEnemy2& ship = Add2({500, 0}, Pi);
  std::vector<int> fired;
  // Shots appear on frames 1, 4 and 7: every third frame, starting with the first.
  for (int frame = 1; frame <= 7; ++frame) {
    const std::size_t before = EnemyShots().NormalShots.size();
    ship.Move();
    if (EnemyShots().NormalShots.size() == before) continue;
    fired.push_back(frame);
    ASSERT_EQ(EnemyShots().NormalShots.size(), before + 2);
    const game::TNormalShot& a = *EnemyShots().NormalShots[before];
    const game::TNormalShot& b = *EnemyShots().NormalShots[before + 1];
    EXPECT_EQ(a.Color, 0xFFFF7F3Fu);
    EXPECT_EQ(a.Speed, 25);
    EXPECT_EQ(b.Power, 300);
    // Symmetric about the nose, at most 0.2 either way, from guns 15 pixels out.
    const platform::Extended l = (a.Angle - b.Angle) / 2;
    EXPECT_LE(platform::Fabs(l), 0.2L + 1e-6L);
    EXPECT_NEAR(static_cast<double>((a.Angle + b.Angle) / 2), static_cast<double>(ship.Heading),
                1e-6);
    // The guns' midpoint is taken relative to the ship. Its cross product with the heading's
    // direction is 0 only if the midpoint lies on the nose line.
    const platform::Extended midX = (a.Position.X + b.Position.X) / 2 - ship.Position.X;
    const platform::Extended midY = (a.Position.Y + b.Position.Y) / 2 - ship.Position.Y;
    EXPECT_NEAR(static_cast<double>(midX * platform::Sin(ship.Heading) -
                                    midY * platform::Cos(ship.Heading)),
                0, 1e-3);
    EXPECT_NEAR(std::hypot(a.Position.X - ship.Position.X, a.Position.Y - ship.Position.Y), 15,
                1e-3);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 4, 7}));
}

TEST_F(EnemyTest, CruiserTrailsOneExhaustBallAFrame) {
  TEnemy2& ship = Add2({500, 0}, 0);
  const std::size_t effects = EffectCount();
  // Two moves give two effects. The newest must be a ball whose X velocity points back against
  // heading 0.
  ship.Move();
  ship.Move();
  ASSERT_EQ(EffectCount(), effects + 2);
  const auto* ball = dynamic_cast<game::TBall*>(Battle().Effect->Effects.back().get());
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->Color, 0xAF7F7FFFu);
  EXPECT_LT(ball->Velocity.X, -1.9f);  // blown out behind the ship
}

TEST_F(EnemyTest, RadarMarkersAtTheScreenEdge) {
  struct TCase {
    TVector2 Camera;
    TVector2 Position;
    uint8_t AimState;
    std::vector<TVector2> Markers;
    float Scale;
    uint32_t Color;
  };
  // Markers appear only for ships off screen. A ship at (1000,0) lies level with the screen's
  // centre row, so its marker sits at the right edge (639,240). The table's scales fit 1 -
  // distance/2000: 0.5 at 1000, 0.75 at 500, and none at 2000. The colour follows AimState. The
  // corner case expects two markers, and its scale goes unchecked.
  const std::vector<TCase> cases = {
      {{-320, -240}, {2000, 0}, 0, {}, 0, 0},                            // too far
      {{-320, -240}, {100, 100}, 0, {}, 0, 0},                           // on screen
      {{-320, -240}, {1000, 0}, 0, {{639, 240}}, 0.5f, 0xFF0000FF},      // half size
      {{-320, -240}, {0, -500}, 1, {{320, 0}}, 0.75f, 0xFFFFFF00},       // top edge
      {{-320, -240}, {-300, 400}, 2, {{140, 479}}, 0.75f, 0xFFFF0000},   // bottom edge
      {{-256, -128}, {-512, -256}, 0, {{0, 0}, {0, 0}}, 0, 0xFF0000FF},  // the corner: two
  };
  platform::TDGTexture* texture = nullptr;
  platform::TRect rect{};
  TVector2 centre{};
  ASSERT_TRUE(Enemies().Cells.GetCell("Radar", 0, texture, rect, centre));
  for (const TCase& c : cases) {
    Battle().Camera = c.Camera;
    TEnemy0& ship = Add0(c.Position, 0);
    ship.AimState = c.AimState;
    DrawOnly(ship);
    const auto markers = Game.Drawn(Enemies().Cells, "Radar", 0);
    ASSERT_EQ(markers.size(), c.Markers.size()) << c.Position.X << "," << c.Position.Y;
    for (std::size_t i = 0; i < markers.size(); ++i) {
      EXPECT_NEAR(markers[i].Position.X, c.Markers[i].X, 1e-3);
      EXPECT_NEAR(markers[i].Position.Y, c.Markers[i].Y, 1e-3);
      EXPECT_EQ(markers[i].Vertices[0].Diffuse, c.Color);
      if (c.Scale > 0) {
        // Scaled by nearness; the marker's 0..1 corner spans the cell's width times the scale.
        const float dx = markers[i].Vertices[1].X - markers[i].Vertices[0].X;
        const float dy = markers[i].Vertices[1].Y - markers[i].Vertices[0].Y;
        EXPECT_NEAR(std::hypot(dx, dy), (rect.Right - rect.Left) * c.Scale, 1e-3);
      }
    }
    // Clearing the list keeps each case's drawing to its own ship.
    Enemies().Enemies0.clear();
  }
}

}  // namespace
