#include "game/GameBattle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/DGTextureList.h"
#include "game/GameBattle_BG.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Sight.h"
#include "platform/system/Random.h"
#include "support/BattleDriver.h"

namespace {

using testing_support::TBattleDriver;

// Moves the sight to an absolute position with one frame of mouse motion.
void PutSight(TBattleDriver& Game, float X, float Y) {
  const platform::TVector2 s = Game.Battle().Sight->Position;
  Game.MouseMotion(static_cast<int>(X - s.X), static_cast<int>(Y - s.Y));
  Game.Frame();
  ASSERT_EQ(Game.Battle().Sight->Position.X, X);
  ASSERT_EQ(Game.Battle().Sight->Position.Y, Y);
}

TEST(GameBattleTest, CameraSettlesWithTheFighter120PixelsBelowTheCentre) {
  TBattleDriver game;
  game.StartBattle();
  EXPECT_EQ(game.Battle().Camera.X, -320);
  EXPECT_EQ(game.Battle().Camera.Y, -240);
  game.Frame();
  // A fifth of the way from the centre toward (0, -120).
  EXPECT_NEAR(game.Battle().Camera.X, -320, 1e-4);
  EXPECT_NEAR(game.Battle().Camera.Y, -264, 1e-4);
  game.Frames(100);
  EXPECT_NEAR(game.Battle().Camera.X, -320, 1e-3);
  EXPECT_NEAR(game.Battle().Camera.Y, -360, 1e-3);
}

TEST(GameBattleTest, CameraLooksAtANearSightAndTowardTheBoxEdgeForAFarOne) {
  struct TCase {
    float X, Y;    // sight
    float TX, TY;  // where the camera centre heads
  };
  const std::vector<TCase> cases = {
      {60, 80, 60, 80},                // exactly 100 away: still near
      {60, 81, 119.0455f, 120},        // just outside: the bottom edge
      {400, 0, 160, 0},                // right edge
      {0, 300, 0, 120},                // bottom edge
      {-400, 0, -160, 0},              // left edge
      {-300, -300, -141.4214f, -120},  // top edge, left of the corner
      {300, -100, 160, -63.2456f},     // right edge, above the corner
  };
  TBattleDriver game;
  game.StartBattle();
  for (const TCase& c : cases) {
    PutSight(game, c.X, c.Y);
    const platform::TVector2 camera = game.Battle().Camera;
    game.Frame();
    const float cx = camera.X + 320, cy = camera.Y + 240;
    EXPECT_NEAR(game.Battle().Camera.X + 320, cx + (c.TX - cx) * 0.2f, 1e-3) << c.X << "," << c.Y;
    EXPECT_NEAR(game.Battle().Camera.Y + 240, cy + (c.TY - cy) * 0.2f, 1e-3) << c.X << "," << c.Y;
  }
}

TEST(GameBattleTest, LevelTextIsPaddedTopRightAndCountsUpEvery600Frames) {
  for (const int type : {0, 1}) {
    TBattleDriver game;
    game.StartBattle(type);
    game.Frames(599);
    EXPECT_EQ(game.Battle().Level, 0);
    const std::vector<platform::TSXPolygon> glyphs = game.Glyphs();
    // "LV", two empty cells for the spaces, then the digit, right-aligned on x = 630.
    ASSERT_EQ(glyphs.size(), 3u);
    const std::vector<float> lefts = {560, 574, 616};
    for (size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_EQ(testing_support::QuadTopLeft(glyphs[i]).X, lefts[i]);
      EXPECT_EQ(testing_support::QuadTopLeft(glyphs[i]).Y, 0);
      EXPECT_EQ(glyphs[i].Vertices[0].Diffuse, type == 0 ? 0xFFBFBFFFu : 0xFFBFFFBFu);
    }
    // The level text is queued last: on top of everything.
    EXPECT_EQ(game.Queued.back().Texture, glyphs.back().Texture);
    game.Frame();
    EXPECT_EQ(game.Battle().Level, 1);
  }
}

// Shield and spare armour gone: the fighter explodes.
void DestroyFighter(TBattleDriver& Game) {
  Game.Battle().Fighter->Damage(20000);
  Game.Battle().Fighter->Damage(20000);
  ASSERT_TRUE(Game.Battle().Fighter->Destroyed);
}

// The colour of the last frame's first plain quad; 0 when there was none.
uint32_t Shade(TBattleDriver& Game) {
  const auto quads = Game.Untextured();
  return quads.empty() ? 0 : quads[0].Vertices[0].Diffuse;
}

std::vector<platform::TSXPolygon> GlyphsOf(TBattleDriver& Game, uint32_t Color) {
  std::vector<platform::TSXPolygon> found;
  for (const auto& p : Game.Glyphs()) {
    if (p.Vertices[0].Diffuse == Color) found.push_back(p);
  }
  return found;
}

TEST(GameBattleTest, GameOverFadesWaitsForReleaseAndClickThenShowsNothingFor61Frames) {
  TBattleDriver game;
  game.StartBattle();
  game.Fire(true);  // held through the whole fade
  game.Frames(10);
  DestroyFighter(game);
  const platform::TVector2 sight = game.Battle().Sight->Position;
  game.MouseMotion(50, 50);
  game.Frame();
  EXPECT_EQ(game.Battle().EndCounter, 1);
  // The sight freezes and is no longer drawn during the wreck.
  EXPECT_EQ(game.Battle().Sight->Position.X, sight.X);
  EXPECT_EQ(game.Battle().Sight->Position.Y, sight.Y);
  EXPECT_TRUE(game.Drawn(game.Battle().Sight->Cells, "Sight", 0).empty());
  game.Frames(100);  // the last one drawn with EndCounter 100: no overlay yet
  EXPECT_TRUE(game.Untextured().empty());
  game.Frame();  // drawn with EndCounter 101
  std::vector<platform::TSXPolygon> quads = game.Untextured();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].Vertices[0].Diffuse, 0x02000000u);
  EXPECT_EQ(testing_support::QuadWidth(quads[0]), 660);
  EXPECT_EQ(quads[1].Vertices[2].Y - quads[1].Vertices[0].Y, 40);
  EXPECT_EQ(GlyphsOf(game, 0x03FFFFFF).size(), 12u);  // END OF EPISODE, no glyph for spaces
  game.Frames(62);                                    // drawn with 163
  EXPECT_EQ(Shade(game), 0x7E000000u);
  EXPECT_EQ(GlyphsOf(game, 0xFBFFFFFF).size(), 12u);
  EXPECT_EQ(game.Battle().EndCounter, 164);
  game.Frames(20);  // the button is still down: waiting for its release
  EXPECT_EQ(game.Battle().EndCounter, 164);
  EXPECT_EQ(Shade(game), 0x80000000u);
  EXPECT_EQ(GlyphsOf(game, 0xFFFFFFFF).size(), 12u + 13u);  // and CLICK TO RETURN
  game.Fire(false);
  game.Frame();
  EXPECT_EQ(game.Battle().EndCounter, 165);
  game.Frames(5);
  EXPECT_EQ(game.Battle().EndCounter, 165);
  game.Fire(true);
  game.Frame();
  EXPECT_EQ(game.Battle().EndCounter, 166);
  for (int frame = 1; frame <= 61; ++frame) {
    EXPECT_EQ(game.Main().Mode, game::ModeBattle) << frame;
    game.Frame();
    EXPECT_TRUE(game.Queued.empty()) << frame;
  }
  EXPECT_EQ(game.Main().Mode, game::ModeTitle);
  // The click's button, still held, decides in the title's first frame.
  game.Frame();
  EXPECT_EQ(game.Main().Mode, game::ModeBattle);
}

TEST(GameBattleTest, FreeingTheBattleGivesBackEveryTextureItHeld) {
  TBattleDriver game;
  engine::TDGTextureList& textures = *game.Main().TextureList;
  game.Main().Battle.reset();
  // Loaded afresh, each comes back with one hold: the battle left none behind.
  for (const char* file :
       {"image/fighter.bmp", "image/ring0.bmp", "image/ring1.bmp", "image/shotlight.bmp",
        "image/ball.bmp", "image/bomb.bmp", "image/shotmark.bmp", "image/shot.bmp",
        "image/blaster.bmp", "image/enemy0.bmp", "image/enemy1.bmp", "image/enemy2.bmp",
        "image/enemy3.bmp", "image/radar.bmp", "image/status.bmp", "image/arealine.bmp",
        "image/sight.bmp"}) {
    engine::TDGTextureEx* texture = textures.LoadTexture(file, "");
    EXPECT_EQ(texture->RefCount, 1) << file;
    textures.ReleaseTexture(texture);
  }
  // The star bitmap is the title's as well.
  engine::TDGTextureEx* stars = textures.LoadTexture("image/star.bmp", "");
  EXPECT_EQ(stars->RefCount, 2);
  textures.ReleaseTexture(stars);
}

// The files the game looks at before its first picture are those it loads: a
// file loaded from anywhere else would go unchecked.
TEST(GameBattleTest, TheGamesListOfDataFilesIsEveryFileItLoads) {
  TBattleDriver game;
  game.StartBattle();
  const game::TDataFiles files = game::TGameMain::DataFiles();
  engine::TDGTextureList& textures = *game.Main().TextureList;
  const std::set<std::string> bitmaps(files.Bitmaps.begin(), files.Bitmaps.end());
  EXPECT_EQ(textures.Count(), bitmaps.size());
  for (const std::string& file : bitmaps) {
    engine::TDGTextureEx* texture = textures.LoadTexture(file, "");
    EXPECT_GT(texture->RefCount, 1) << file << " is listed but not loaded";
    textures.ReleaseTexture(texture);
  }
  std::set<std::string> sounds;
  for (int i = 0; i < game.Main().WaveDataList->Count(); ++i)
    sounds.insert(game.Main().WaveDataList->Items(i).FileName);
  EXPECT_EQ(sounds, std::set<std::string>(files.Sounds.begin(), files.Sounds.end()));
}

}  // namespace

namespace {

using testing_support::TGameDriver;

std::vector<float> StarField(game::TGameMain& Main) {
  std::vector<float> field;
  for (const platform::TVector2& star : Main.Battle->BG->Stars) {
    field.push_back(star.X);
    field.push_back(star.Y);
  }
  return field;
}

TEST(GameBattleTest, BuiltAfterTheFirstPictureWithTheSameStarsAndNoDrawTakenFromPlay) {
  std::vector<float> stars;
  {
    // Music on, as in play: the battle then also waits for the title's tune.
    TGameDriver game;
    EXPECT_EQ(game.Main().Battle, nullptr) << "the battle slowed the first picture";
    for (int i = 0; i < 500 && game.Main().Battle == nullptr; ++i) game.Frame();
    ASSERT_NE(game.Main().Battle, nullptr) << "the battle was never built";
    EXPECT_EQ(game.Main().Mode, game::ModeTitle);
    stars = StarField(game.Main());
  }
  // Built at another moment, from a generator seeded otherwise: the same
  // field, and play draws on from where it was.
  TGameDriver game("", false);
  platform::SetRandSeed(12345);
  game.Main().CreateBattle();
  EXPECT_EQ(platform::RandSeed(), 12345u);
  EXPECT_EQ(StarField(game.Main()), stars);
}

}  // namespace
