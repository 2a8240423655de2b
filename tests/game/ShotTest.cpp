#include "game/GameBattle_Shot.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameMainDefinitions.h"
#include "game/GameTitle.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "support/GameDriver.h"

namespace {

using game::TBlaster;
using game::TGameBattle;
using game::TShot;
using platform::TVector2;
using testing_support::TGameDriver;

constexpr platform::Extended Down = platform::Pi / 2;

// What a quad shows of its cell: its size against the cell's, its colour and place.
struct TSprite {
  float ScaleX;
  float ScaleY;
  uint32_t Color;
  int32_t Blend;
  TVector2 Position;
};

std::vector<TSprite> Sprites(const TGameDriver& Game, const engine::TDGTexNameList& Cells,
                             const char* Name) {
  platform::TDGTexture* texture = nullptr;
  platform::TRect rect{};
  TVector2 centre{};
  Cells.GetCell(Name, 0, texture, rect, centre);
  std::vector<TSprite> found;
  for (const auto& p : Game.Drawn(Cells, Name, 0)) {
    const auto& v = p.Vertices;
    found.push_back({std::hypot(v[1].X - v[0].X, v[1].Y - v[0].Y) / (rect.Right - rect.Left),
                     std::hypot(v[2].X - v[0].X, v[2].Y - v[0].Y) / (rect.Bottom - rect.Top),
                     v[0].Diffuse, p.Blend, p.Position});
  }
  return found;
}

// A battle of game type 0 in its first frames: no enemy comes before frame 120.
class ShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game.Frame();
    Game.Main().Title->Cursor = 0;
    Game.Main().SetMode(game::ModeBattle);
    platform::SetRandSeed(5);
  }

  TGameBattle& Battle() { return *Game.Main().Battle; }
  TVector2 OnScreen(TVector2 World) { return platform::VectorSub(World, Battle().Camera); }

  TGameDriver Game;
};

TEST_F(ShotTest, ShotsAreRemovedOnTheFirstMoveBeyondTheirRange) {
  struct TCase {
    bool Power;
    float Start;  // on the +X axis, flying outward
    float Speed;
  };
  // Two frames bring each shot to exactly its range, where it stays; the third takes it past.
  for (const TCase c : {TCase{false, 940, 30}, TCase{true, 1920, 40}}) {
    SCOPED_TRACE(c.Power ? "power shot" : "normal shot");
    TShot& shots = *Battle().Shot;
    shots.Start();
    const auto count = [&] { return c.Power ? shots.PowerShots.size() : shots.NormalShots.size(); };
    if (c.Power) {
      shots.AddPowerShot({c.Start, 0}, 0xFF7FFFFF, 0, c.Speed, false, 0, 1000);
    } else {
      shots.AddNormalShot({c.Start, 0}, 0xFF00FF00, 0, c.Speed, 300);
    }
    Game.Frames(2);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(c.Power ? shots.PowerShots[0]->Position.X : shots.NormalShots[0]->Position.X,
              c.Start + 2 * c.Speed);
    Game.Frame();
    EXPECT_EQ(count(), 0u);
  }
}

TEST_F(ShotTest, ShotsMoveWithTheWorld) {
  // An enemy bolt flying at the fighter at 20 while the fighter flies at it at 6.
  Battle().EnemyShot->AddNormalShot({0, -600}, 0xFFFFFF00, static_cast<float>(Down), 20, 300);
  Game.Key(SDL_SCANCODE_UP, true);
  float last = -600;
  for (int frame = 1; frame <= 10; ++frame) {
    Game.Frame();
    const game::TNormalShot& bolt = *Battle().EnemyShot->NormalShots.at(0);
    EXPECT_FLOAT_EQ(bolt.Position.Y - last, 26) << frame;
    EXPECT_NEAR(bolt.Position.X, 0, 1e-3);
    last = bolt.Position.Y;
    // Drawn where the camera sees it, turned along its course, glowing.
    const auto drawn = Sprites(Game, Battle().EnemyShot->Cells, "NormalShot");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Color, 0xFFFFFF00u);
    EXPECT_EQ(drawn[0].Blend, 1);
    EXPECT_FLOAT_EQ(drawn[0].Position.X, OnScreen(bolt.Position).X);
    EXPECT_FLOAT_EQ(drawn[0].Position.Y, OnScreen(bolt.Position).Y);
  }
  Game.Key(SDL_SCANCODE_UP, false);
}

TEST_F(ShotTest, PowerShotBlastsTwiceThenGoes) {
  // An enemy power shot flying at the idle fighter; it strikes in its second frame.
  TShot& shots = *Battle().EnemyShot;
  shots.AddPowerShot({0, -130}, 0xFFFFFF7F, static_cast<float>(Down), 40, false, 0, 1000);
  Game.Frame();
  const auto flying = Sprites(Game, shots.Cells, "PowerShot");
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_FLOAT_EQ(flying[0].ScaleX, 3);
  const std::size_t effectsBefore = Battle().Effect->Effects.size();

  Game.Frame();  // struck: its own power, halved by the idle fighter
  game::TPowerShot& shot = *shots.PowerShots.at(0);
  EXPECT_EQ(shot.BlastStage, 1);
  EXPECT_EQ(Battle().Fighter->Shield, 10000 - 500);
  EXPECT_TRUE(Sprites(Game, shots.Cells, "PowerShot").empty()) << "not drawn from the hit on";
  // The trail ring of its move, then the blast ring and 32 debris bombs around it.
  const auto& effects = Battle().Effect->Effects;
  ASSERT_EQ(effects.size(), effectsBefore + 1 + 1 + 32);
  const auto* blast = dynamic_cast<const game::TRing*>(effects[effectsBefore + 1].get());
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->Cell, 1);
  EXPECT_EQ(blast->Life, 50);
  for (std::size_t i = effectsBefore + 2; i < effects.size(); ++i) {
    const auto* bomb = dynamic_cast<const game::TBomb*>(effects[i].get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_LT(std::hypot(bomb->Position.X - shot.Position.X, bomb->Position.Y - shot.Position.Y),
              200.01);
    EXPECT_GE(bomb->Scale, 4);
    EXPECT_LE(bomb->Scale, 7.9 + 1e-9);
  }
  // A second hit in the same blast makes nothing more.
  shot.Hit();
  EXPECT_EQ(effects.size(), effectsBefore + 34);

  Game.Frame();  // blasting: three times the power, still moving
  ASSERT_EQ(shots.PowerShots.size(), 1u);
  EXPECT_EQ(shots.PowerShots[0]->BlastStage, 2);
  EXPECT_EQ(shots.PowerShots[0]->Power, 3000);
  EXPECT_FLOAT_EQ(shots.PowerShots[0]->Position.Y, -10);
  EXPECT_EQ(Battle().Fighter->Shield, 10000 - 500 - 1500);
  EXPECT_TRUE(Sprites(Game, shots.Cells, "PowerShot").empty());

  Game.Frame();
  EXPECT_TRUE(shots.PowerShots.empty());
  EXPECT_EQ(Battle().Fighter->Shield, 10000 - 500 - 1500);
}

TEST_F(ShotTest, ReleasedBeamFadesForFourteenFramesThenLetsTheFighterFireAgain) {
  TShot& shots = *Battle().Shot;
  bool& alive = Battle().Fighter->BlasterAlive;
  TBlaster* beam = shots.AddBlaster({20, 0}, 0xFF7F7FFF, 0, 300, 300, alive);
  EXPECT_TRUE(alive);
  const std::size_t effectsBefore = Battle().Effect->Effects.size();
  Game.Frame();
  auto drawn = Sprites(Game, shots.Cells, "Blaster");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Color, 0xFF7F7FFFu);
  EXPECT_FLOAT_EQ(drawn[0].ScaleX, 5);
  // Its sparks appear only where the camera could look.
  const auto& effects = Battle().Effect->Effects;
  ASSERT_GT(effects.size(), effectsBefore);
  for (std::size_t i = effectsBefore; i < effects.size(); ++i) {
    const auto* spark = dynamic_cast<const game::TBall*>(effects[i].get());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Color, 0x7F7FFFu);
    EXPECT_LT(std::fabs(spark->Position.X - spark->Velocity.X), 520);
    EXPECT_LT(std::fabs(spark->Position.Y - spark->Velocity.Y), 440);
  }

  beam->Release();  // as the fighter does when the button comes up
  for (int32_t fade = 2; fade <= 15; ++fade) {
    Game.Frame();
    EXPECT_TRUE(alive) << fade;
    drawn = Sprites(Game, shots.Cells, "Blaster");
    ASSERT_EQ(drawn.size(), 1u) << fade;
    EXPECT_EQ(drawn[0].Color >> 24, static_cast<uint32_t>(16 * (16 - fade) - 1)) << fade;
    EXPECT_EQ(drawn[0].Color & 0xFFFFFF, 0x7F7FFFu);
    EXPECT_FLOAT_EQ(drawn[0].ScaleX, 20);
    EXPECT_NEAR(drawn[0].ScaleY, 300.0 / 64 / fade, 1e-4) << fade;
  }
  Game.Frame();
  EXPECT_TRUE(shots.Blasters.empty());
  EXPECT_FALSE(alive);
  EXPECT_TRUE(Sprites(Game, shots.Cells, "Blaster").empty());
}

TEST_F(ShotTest, BeamHitSoundPlaysAtMostOnceInSevenFrames) {
  TShot& shots = *Battle().Shot;
  TBlaster* beam =
      shots.AddBlaster({20, 0}, 0xFF7F7FFF, 0, 300, 300, Battle().Fighter->BlasterAlive);
  engine::TDDSDWaveDataEx& sound = *shots.Sounds.at(2);
  // The mixer stands still meanwhile, so a sound that was started is still
  // playing when the test looks, however slowly the frames run.
  const SDL_AudioDeviceID mixer = 2;  // the one device the game opened
  ASSERT_EQ(SDL_GetAudioDeviceStatus(mixer), SDL_AUDIO_PLAYING);
  SDL_LockAudioDevice(mixer);
  // Five enemies touched in one pass.
  for (int i = 0; i < 5; ++i) beam->Hit();
  EXPECT_TRUE(sound.Playing());
  sound.StopSound();
  for (int frame = 1; frame <= 7; ++frame) {
    Game.Frame();
    beam->Hit();  // still touching in every later pass
    EXPECT_EQ(sound.Playing(), frame == 7) << frame;
    sound.StopSound();
  }
  SDL_UnlockAudioDevice(mixer);
}

}  // namespace
