#include "game/GameBattle_Effect.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/GameBattle.h"
#include "game/GameBattle_Shot.h"
#include "game/GameMainDefinitions.h"
#include "game/GameTitle.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "support/GameDriver.h"

namespace {

using game::TEffect;
using game::TGameBattle;
using platform::TVector2;
using testing_support::TGameDriver;

constexpr platform::Extended Down = platform::Pi / 2;

// What a quad shows of its cell: its size against the cell's, its colour and place.
struct TSprite {
  float ScaleX;
  float ScaleY;
  uint32_t Color;
  TVector2 Position;
};

std::vector<TSprite> Sprites(const TGameDriver& Game, const engine::TDGTexNameList& Cells,
                             const char* Name, int32_t Number) {
  platform::TDGTexture* texture = nullptr;
  platform::TRect rect{};
  TVector2 centre{};
  Cells.GetCell(Name, Number, texture, rect, centre);
  std::vector<TSprite> found;
  for (const auto& p : Game.Drawn(Cells, Name, Number)) {
    const auto& v = p.Vertices;
    EXPECT_EQ(p.Blend, 1) << Name;
    found.push_back({std::hypot(v[1].X - v[0].X, v[1].Y - v[0].Y) / (rect.Right - rect.Left),
                     std::hypot(v[2].X - v[0].X, v[2].Y - v[0].Y) / (rect.Bottom - rect.Top),
                     v[0].Diffuse, p.Position});
  }
  return found;
}

// How many bombs show each of the 16 explosion frames.
std::vector<std::size_t> BombCells(const TGameDriver& Game, const TEffect& Effect) {
  std::vector<std::size_t> counts;
  for (int32_t i = 0; i < 16; ++i) counts.push_back(Game.Drawn(Effect.Cells, "Bomb", i).size());
  return counts;
}

std::vector<std::size_t> Only(int32_t Cell, std::size_t Count) {
  std::vector<std::size_t> counts(16, 0);
  if (Cell >= 0) counts[static_cast<std::size_t>(Cell)] = Count;
  return counts;
}

// A battle of game type 0 in its first frames: no enemy comes before frame 120.
class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game.Frame();
    Game.Main().Title->Cursor = 0;
    Game.Main().SetMode(game::ModeBattle);
    platform::SetRandSeed(9);
  }

  TGameBattle& Battle() { return *Game.Main().Battle; }
  TEffect& Effect() { return *Battle().Effect; }
  TVector2 OnScreen(TVector2 World) { return platform::VectorSub(World, Battle().Camera); }

  TGameDriver Game;
};

TEST_F(EffectTest, EffectsMadeDuringTheMovesFirstShowTheirSecondFrame) {
  // Made before the effects move, as the fighter, enemies and shots make them.
  Effect().AddBall({100, 50}, {1, -2}, 2.5L, 0xFF7F7FFF);
  Effect().AddBomb({-100, 50}, {0, 0}, 3);
  for (int32_t count = 1; count <= 31; ++count) {
    Game.Frame();
    const auto balls = Sprites(Game, Effect().Cells, "Ball", 0);
    ASSERT_EQ(balls.size(), 1u) << count;
    EXPECT_NEAR(balls[0].ScaleX, 2.5 * (32 - count) / 32, 1e-4) << count;
    EXPECT_NEAR(balls[0].ScaleY, 2.5 * (32 - count) / 32, 1e-4) << count;
    EXPECT_EQ(balls[0].Color, 0xFF7F7FFFu);
    const TVector2 at = OnScreen({100.0f + count, 50.0f - 2 * count});
    EXPECT_FLOAT_EQ(balls[0].Position.X, at.X) << count;
    EXPECT_FLOAT_EQ(balls[0].Position.Y, at.Y) << count;
    EXPECT_EQ(BombCells(Game, Effect()), Only(count / 2, 1)) << count;
  }
  Game.Frame();
  EXPECT_TRUE(Effect().Effects.empty());
  EXPECT_TRUE(Sprites(Game, Effect().Cells, "Ball", 0).empty());
  EXPECT_EQ(BombCells(Game, Effect()), Only(-1, 0));
}

TEST_F(EffectTest, EffectsMadeInTheCollisionPassFirstShowTheirFirstFrame) {
  // An enemy bolt and an enemy power shot reach the idle fighter in the same
  // frame: the hit mark, the blast ring and its 32 bombs are made after the
  // effects have moved.
  Battle().EnemyShot->AddNormalShot({0, -25}, 0xFFFFFF00, static_cast<float>(Down), 20, 300);
  Battle().EnemyShot->AddPowerShot({0, -90}, 0xFFFFFF7F, static_cast<float>(Down), 40, false, 0,
                                   1000);
  for (int32_t count = 0; count <= 50; ++count) {
    Game.Frame();
    SCOPED_TRACE(count);
    // The mark shows its four frames once each at triple size, over the ring.
    for (int32_t cell = 0; cell < 4; ++cell) {
      const auto marks = Sprites(Game, Effect().Cells, "ShotMark", cell);
      ASSERT_EQ(marks.size(), cell == count ? 1u : 0u) << cell;
      if (cell != count) continue;
      EXPECT_EQ(marks[0].Color, 0x7FFFFF00u);
      EXPECT_FLOAT_EQ(marks[0].ScaleX, 3);
    }
    // The blast ring grows from nothing while its alpha falls from 255.
    const auto rings = Sprites(Game, Effect().Cells, "Ring", 1);
    if (count == 50) {
      EXPECT_TRUE(rings.empty());
    } else {
      ASSERT_EQ(rings.size(), 1u);
      EXPECT_EQ(rings[0].Color, static_cast<uint32_t>((50 - count) * 255 / 50) << 24 | 0xFFFF7F);
      EXPECT_NEAR(rings[0].ScaleX, 0.5 * count, 1e-4);
      EXPECT_NEAR(rings[0].ScaleY, 0.5 * count, 1e-4);
    }
    // Every bomb shows each explosion frame twice.
    EXPECT_EQ(BombCells(Game, Effect()), count < 32 ? Only(count / 2, 32) : Only(-1, 0));
  }
}

TEST_F(EffectTest, RingsDriftAgainstTheFightersFlight) {
  // Flying up makes one thrust ring at the fighter; the world then flows down past it.
  Game.Key(SDL_SCANCODE_UP, true);
  for (int32_t count = 1; count <= 9; ++count) {
    Game.Frame();
    SCOPED_TRACE(count);
    const auto rings = Sprites(Game, Effect().Cells, "Ring", 1);
    ASSERT_EQ(rings.size(), 1u);
    const TVector2 at = OnScreen({0, 6.0f * count});
    EXPECT_NEAR(rings[0].Position.X, at.X, 1e-3);
    EXPECT_NEAR(rings[0].Position.Y, at.Y, 1e-3);
    EXPECT_EQ(rings[0].Color >> 24, static_cast<uint32_t>((10 - count) * 255 / 10));
    EXPECT_NEAR(rings[0].ScaleX, 0.09 * count, 1e-4);
    EXPECT_NEAR(rings[0].ScaleY, 0.45 * count, 1e-4);
  }
  Game.Frame();
  EXPECT_TRUE(Sprites(Game, Effect().Cells, "Ring", 1).empty());
  Game.Key(SDL_SCANCODE_UP, false);
}

}  // namespace
