#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/QDUtility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_BG.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Sight.h"
#include "game/GameBattle_Status.h"
#include "platform/system/Extended.h"
#include "support/BattleDriver.h"

namespace {

using testing_support::QuadTopLeft;
using testing_support::QuadWidth;
using testing_support::TBattleDriver;

// The sight, the area line and the heading bracket.

TEST(GameBattleSightTest, MouseMovesTheSightWithinItsBounds) {
  struct TCase {
    int Dx, Dy;
    float X, Y;
  };
  const std::vector<TCase> cases = {
      {1000, 0, 479, -200}, {-2000, 0, -480, -200}, {0, 1000, -480, 359}, {5, -2000, -475, -360}};
  TBattleDriver game;
  game.StartBattle();
  for (const TCase& c : cases) {
    game.MouseMotion(c.Dx, c.Dy);
    game.Frame();
    const game::TGameBattle& battle = game.Battle();
    EXPECT_EQ(battle.Sight->Position.X, c.X);
    EXPECT_EQ(battle.Sight->Position.Y, c.Y);
    const auto sight = game.Drawn(battle.Sight->Cells, "Sight", 0);
    ASSERT_EQ(sight.size(), 1u);
    EXPECT_FLOAT_EQ(sight[0].Position.X, c.X - battle.Camera.X);
    EXPECT_FLOAT_EQ(sight[0].Position.Y, c.Y - battle.Camera.Y);
    EXPECT_EQ(sight[0].Vertices[0].Diffuse, 0x7FFFFFFFu);
  }
}

// The colour of the area line and of the three strokes of the bracket.
std::vector<uint32_t> SightColors(TBattleDriver& Game) {
  std::vector<uint32_t> colors;
  for (const auto& p : Game.Drawn(Game.Battle().Sight->Cells, "AreaLine", 0)) {
    colors.push_back(p.Vertices[0].Diffuse);
  }
  for (const auto& p : Game.Untextured()) colors.push_back(p.Vertices[0].Diffuse);
  return colors;
}

TEST(GameBattleSightTest, YellowWithin100PixelsGreenBeyondAndThePulseRunsOver62Frames) {
  TBattleDriver game;
  game.StartBattle();
  game.Frame();  // pulse 1: alpha 0x41
  EXPECT_EQ(SightColors(game), std::vector<uint32_t>(4, 0x4100FF00));
  game.MouseMotion(60, 280);  // onto (60, 80), exactly 100 away
  game.Frame();               // pulse 2
  EXPECT_EQ(SightColors(game), std::vector<uint32_t>(4, 0x43FFFF00));
  game.MouseMotion(0, 1);  // (60, 81)
  game.Frames(29);         // pulse 31: the top
  EXPECT_EQ(SightColors(game), std::vector<uint32_t>(4, 0x7D00FF00));
  game.Frames(31);  // back down to 0
  EXPECT_EQ(SightColors(game), std::vector<uint32_t>(4, 0x3F00FF00));
  game.Frame();
  EXPECT_EQ(SightColors(game), std::vector<uint32_t>(4, 0x4100FF00));
}

TEST(GameBattleSightTest, AreaLineSitsOnTheFighterAndTheBracketOpensAroundTheHeading) {
  TBattleDriver game;
  game.StartBattle();
  game.Frames(3);
  const game::TGameBattle& battle = game.Battle();
  const platform::TVector2 fighter{-battle.Camera.X, -battle.Camera.Y};
  const auto area = game.Drawn(battle.Sight->Cells, "AreaLine", 0);
  ASSERT_EQ(area.size(), 1u);
  EXPECT_FLOAT_EQ(area[0].Position.X, fighter.X);
  EXPECT_FLOAT_EQ(area[0].Position.Y, fighter.Y);
  const platform::Extended h = battle.Fighter->Heading;
  const auto at = [&](float R, platform::Extended A) {
    const platform::TVector2 p = engine::VectorRotate({R, 0}, h + A);
    return platform::TVector2{p.X + fighter.X, p.Y + fighter.Y};
  };
  const platform::TVector2 p1 = at(80, -platform::Pi / 4), p2 = at(100, -platform::Pi / 4);
  const platform::TVector2 p3 = at(80, platform::Pi / 4), p4 = at(100, platform::Pi / 4);
  const auto beams = game.Untextured();
  ASSERT_EQ(beams.size(), 3u);
  const std::vector<std::pair<platform::TVector2, platform::TVector2>> expected = {
      {p1, p2}, {p3, p4}, {p1, p3}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& b = beams[i];
    EXPECT_NEAR(b.Position.X, expected[i].first.X, 1e-3) << i;
    EXPECT_NEAR(b.Position.Y, expected[i].first.Y, 1e-3) << i;
    // The far end, along the middle of the one-pixel band.
    const float endX = b.Position.X + (b.Vertices[1].X + b.Vertices[3].X) / 2;
    const float endY = b.Position.Y + (b.Vertices[1].Y + b.Vertices[3].Y) / 2;
    EXPECT_NEAR(endX, expected[i].second.X, 1e-3) << i;
    EXPECT_NEAR(endY, expected[i].second.Y, 1e-3) << i;
    EXPECT_NEAR(std::hypot(b.Vertices[2].X - b.Vertices[0].X, b.Vertices[2].Y - b.Vertices[0].Y), 1,
                1e-4);
  }
}

// The status window.

// The colour of a cell drawn once in the last frame; 0 when it was not drawn once.
uint32_t ColorOf(TBattleDriver& Game, const engine::TDGTexNameList& Cells, const char* Name) {
  const auto drawn = Game.Drawn(Cells, Name, 0);
  return drawn.size() == 1 ? drawn[0].Vertices[0].Diffuse : 0;
}

TEST(GameBattleStatusTest, GaugesShowTheFighterAndTheActiveBankPulses) {
  TBattleDriver game;
  game.StartBattle();
  game.Frames(6);  // pulse 6: still the palest green
  const game::TStatus& status = *game.Battle().Status;
  const auto window = game.Drawn(status.Cells, "Window", 0);
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(QuadTopLeft(window[0]).X, 20);
  EXPECT_EQ(QuadTopLeft(window[0]).Y, 420);
  EXPECT_EQ(window[0].Vertices[0].Diffuse, 0xDFFFFFFFu);
  EXPECT_FALSE(window[0].Filter);
  const auto shield = game.Drawn(status.Cells, "Shield", 0);
  ASSERT_EQ(shield.size(), 1u);
  EXPECT_FLOAT_EQ(QuadWidth(shield[0]), 100);
  EXPECT_EQ(QuadTopLeft(shield[0]).X, 24);
  EXPECT_EQ(QuadTopLeft(shield[0]).Y, 431);
  EXPECT_EQ(shield[0].Vertices[0].Diffuse, 0xFFBFFFBFu);
  auto energy = game.Drawn(status.Cells, "Energy", 0);
  ASSERT_EQ(energy.size(), 2u);
  // The active bank first, bank 0 on the upper row.
  EXPECT_EQ(QuadTopLeft(energy[0]).Y, 446);
  EXPECT_EQ(energy[0].Vertices[0].Diffuse, 0xFFBFFFBFu);
  EXPECT_EQ(QuadTopLeft(energy[1]).Y, 450);
  EXPECT_EQ(energy[1].Vertices[0].Diffuse, 0xFF7F7FBFu);
  EXPECT_FLOAT_EQ(QuadWidth(energy[0]), 50);
  EXPECT_EQ(game.Drawn(status.Cells, "Armor", 0).size(), 1u);
  EXPECT_TRUE(game.Drawn(status.Cells, "ErrMsg", 0).empty());

  game.Frame();  // pulse 7
  EXPECT_EQ(ColorOf(game, status.Cells, "Shield"), 0xFFCFFFCFu);
  game.Frames(20);  // pulse 27, the top
  EXPECT_EQ(ColorOf(game, status.Cells, "Armor"), 0xFFEFFFEFu);
  game.Frames(8);  // falling again: pulse 19
  EXPECT_EQ(ColorOf(game, status.Cells, "Armor"), 0xFFDFFFDFu);

  // Swapping banks with the sight near the fighter: the lower bar pulses now.
  game.MouseMotion(0, 150);
  game.Frame();
  game.Button2(true);
  game.Frame();
  ASSERT_EQ(game.Battle().Fighter->ActiveBank, 1);
  energy = game.Drawn(status.Cells, "Energy", 0);
  ASSERT_EQ(energy.size(), 2u);
  EXPECT_EQ(QuadTopLeft(energy[0]).Y, 450);
  EXPECT_NE(energy[0].Vertices[0].Diffuse, 0xFF7F7FBFu);
  EXPECT_EQ(QuadTopLeft(energy[1]).Y, 446);
  EXPECT_EQ(energy[1].Vertices[0].Diffuse, 0xFF7F7FBFu);
}

TEST(GameBattleStatusTest, AHitHalvesTheShieldBarWhichBlinksUntilItRecharges) {
  TBattleDriver game;
  game.StartBattle();
  game.Frame();
  game.Battle().Fighter->Damage(10000);  // halved while idle
  const game::TStatus& status = *game.Battle().Status;
  std::vector<uint32_t> colors;
  for (int i = 0; i < 7; ++i) {
    game.Frame();
    const auto shield = game.Drawn(status.Cells, "Shield", 0);
    ASSERT_EQ(shield.size(), 1u);
    EXPECT_FLOAT_EQ(QuadWidth(shield[0]), 50);
    colors.push_back(shield[0].Vertices[0].Diffuse);
  }
  // ShieldDelay 119 down to 113: white while its remainder by 6 is 3..5, green for 0..2.
  const uint32_t w = 0xFFFFFFFF, g = 0xFF7FFF7F;
  EXPECT_EQ(colors, (std::vector<uint32_t>{w, w, w, g, g, g, w}));
}

TEST(GameBattleStatusTest, ShotOnlyShowsTheBlinkingErrorCellInsteadOfTheBanks) {
  TBattleDriver game;
  game.StartBattle(1, true);
  ASSERT_TRUE(game.Battle().ShotOnly);
  game.Frames(7);  // pulse 7
  const game::TStatus& status = *game.Battle().Status;
  EXPECT_TRUE(game.Drawn(status.Cells, "Energy", 0).empty());
  const auto err = game.Drawn(status.Cells, "ErrMsg", 0);
  ASSERT_EQ(err.size(), 1u);
  EXPECT_EQ(QuadTopLeft(err[0]).X, 76);
  EXPECT_EQ(QuadTopLeft(err[0]).Y, 448);
  EXPECT_EQ(err[0].Vertices[0].Diffuse, 0xCFFFFFFFu);
}

// The star field.

TEST(GameBattleStarsTest, StarsFallInTwoLayersWrapAndTurnClockwise) {
  TBattleDriver game;
  game.StartBattle();
  const game::TBG& bg = *game.Battle().BG;
  // One frame of the stream at Clock count C, against the stars before it.
  const auto checkStep = [&](platform::Extended C) {
    const auto before = bg.Stars;
    game.Frame();
    const platform::Extended phi = C / 100000 * platform::TwoPi;
    int wrapped = 0;
    for (int i = 0; i < game::TBG::StarCount; ++i) {
      const platform::Extended speed = i % 2 == 0 ? 20 : 10;
      platform::Extended dx = bg.Stars[i].X - before[i].X, dy = bg.Stars[i].Y - before[i].Y;
      if (platform::Fabs(dx) > 100) dx += dx < 0 ? 980 : -980, ++wrapped;
      if (platform::Fabs(dy) > 100) dy += dy < 0 ? 740 : -740, ++wrapped;
      EXPECT_NEAR(static_cast<double>(dx), static_cast<double>(platform::Cos(phi) * speed), 1e-3)
          << i;
      EXPECT_NEAR(static_cast<double>(dy), static_cast<double>(platform::Sin(phi) * speed), 1e-3)
          << i;
      EXPECT_GE(bg.Stars[i].X, -490);
      EXPECT_LE(bg.Stars[i].X, 489);
      EXPECT_GE(bg.Stars[i].Y, -370);
      EXPECT_LE(bg.Stars[i].Y, 369);
    }
    return wrapped;
  };
  // Straight down at the start; over a few frames some stars wrap from the bottom.
  int wrapped = 0;
  for (int frame = 0; frame < 40; ++frame) wrapped += checkStep(25000 + frame);
  EXPECT_GT(wrapped, 0);
  game.Frames(960);
  checkStep(26000);  // turned a hundredth of a circle: now drifting left as well

  // Drawn where the camera puts them, in their own cell.
  size_t drawn = 0;
  for (int kind = 0; kind < 4; ++kind) drawn += game.Drawn(bg.Cells, "Star", kind).size();
  EXPECT_EQ(drawn, 128u);
  const auto cells = game.Drawn(bg.Cells, "Star", bg.StarKinds[0]);
  ASSERT_FALSE(cells.empty());
  EXPECT_FLOAT_EQ(cells[0].Position.X, bg.Stars[0].X - game.Battle().Camera.X);
  EXPECT_FLOAT_EQ(cells[0].Position.Y, bg.Stars[0].Y - game.Battle().Camera.Y);
  EXPECT_EQ(cells[0].Blend, 1);

  // A new battle starts the stream downward again from where the stars are.
  game.Main().SetMode(game::ModeBattle);
  checkStep(25000);
}

}  // namespace
