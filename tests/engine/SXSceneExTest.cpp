/*
 * Checks how TSxSceneEx turns sprite, beam and named-cell draws into quads, and what Render puts
 * on screen. DrawSprite places each quad in the opaque, translucent or overlay queue by its blend,
 * overlay flag and depth. Vertex positions are relative to Position, and texture coordinates come
 * from the cell. TDGTexNameList stores cells by name and number and draws them through the scene.
 * The early tests read the queues straight back, while the later ones render and check pixels or
 * the draw-call count.
 */
#include "engine/SXSceneEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "support/Display.h"

using engine::TDGTexNameList;
using engine::TSxSceneEx;
using platform::TSXPolygon;

namespace {

class SceneTest : public ::testing::Test {
 protected:
  testing_support::TDisplay Display;
  TSxSceneEx Scene{Display.DGCarad};

  // Returns the most recently queued overlay quad, and needs the overlay queue to be non-empty.
  const TSXPolygon& Last() const { return Scene.OverlayQueue().back(); }
};

struct TCorner {
  float X, Y, U, V;
};

// Positions are compared loosely because turned corners pass through sine and cosine. U and V come
// straight from the cell and must match.
void ExpectCorners(const TSXPolygon& Polygon, const std::array<TCorner, 4>& Expected) {
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Polygon.Vertices[i].X, Expected[i].X, 1e-4);
    EXPECT_NEAR(Polygon.Vertices[i].Y, Expected[i].Y, 1e-4);
    EXPECT_FLOAT_EQ(Polygon.Vertices[i].U, Expected[i].U);
    EXPECT_FLOAT_EQ(Polygon.Vertices[i].V, Expected[i].V);
  }
}

TEST_F(SceneTest, SpriteCornersFollowPivotScaleMirrorAndTurn) {
  platform::TDGTexture texture(Display.DGCarad);
  texture.CreateEmpty(64, 32);
  const float pi = std::numbers::pi_v<float>;
  struct TCase {
    const char* What;
    float ScaleX, ScaleY, Angle;
    std::array<TCorner, 4> Corners;
  };
  // The cell (16, 0)-(48, 32) with pivot (16, 16), so it spans 84..116 at (100, 100).
  const TCase cases[] = {
      {"plain",
       1,
       1,
       0,
       {{{-16, -16, 0.25f, 0}, {16, -16, 0.75f, 0}, {-16, 16, 0.25f, 1}, {16, 16, 0.75f, 1}}}},
      {"doubled",
       2,
       2,
       0,
       {{{-32, -32, 0.25f, 0}, {32, -32, 0.75f, 0}, {-32, 32, 0.25f, 1}, {32, 32, 0.75f, 1}}}},
      {"mirrored left to right",
       -1,
       1,
       0,
       {{{-16, -16, 0.75f, 0}, {16, -16, 0.25f, 0}, {-16, 16, 0.75f, 1}, {16, 16, 0.25f, 1}}}},
      {"mirrored upside down",
       1,
       -1,
       0,
       {{{-16, -16, 0.25f, 1}, {16, -16, 0.75f, 1}, {-16, 16, 0.25f, 0}, {16, 16, 0.75f, 0}}}},
      // A quarter turn clockwise on screen: the right side now points down.
      {"quarter turn",
       1,
       1,
       pi / 2,
       {{{16, -16, 0.25f, 0}, {16, 16, 0.75f, 0}, {-16, -16, 0.25f, 1}, {-16, 16, 0.75f, 1}}}},
  };
  // Corners run top-left, top-right, bottom-left, bottom-right of the unturned cell. The cell
  // covers columns 16 to 48 of 64, so U runs 0.25 to 0.75 and V 0 to 1. Mirroring swaps U or V
  // rather than the positions, and the quarter turn moves the top-left corner to (16, -16).
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Scene.DrawSprite(&texture, {16, 0, 48, 32}, {16, 16}, {100, 100}, 2, 0xFFFFFFFF, c.ScaleX,
                     c.ScaleY, c.Angle, 0, true, 0);
    EXPECT_FLOAT_EQ(Last().Position.X, 100);
    ExpectCorners(Last(), c.Corners);
  }
}

TEST_F(SceneTest, MirroringKeepsAnOffCentrePivotOnThePosition) {
  // Pivot at the cell's left edge: mirrored, the cell extends to the left.
  Scene.DrawSprite(nullptr, {0, 0, 20, 10}, {0, 5}, {50, 50}, 2, 0xFFFFFFFF, -1, 1, 0, 0, true, 0);
  // With no texture, U and V span the whole 0 to 1. Mirrored, U runs 1 to 0, and the pivot at x 0
  // puts the cell at -20 to 0 instead of 0 to 20.
  ExpectCorners(Last(), {{{-20, -5, 1, 0}, {0, -5, 0, 0}, {-20, 5, 1, 1}, {0, 5, 0, 1}}});
}

TEST_F(SceneTest, FilterCodesAndDefault) {
  for (bool defaultFilter : {false, true}) {
    Scene.DefaultFilter = defaultFilter;
    for (uint8_t code : {0, 1, 2, 7}) {
      Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, 2, 0, 1, 1, 0, code, true, 0);
      // Code 0 forces filtering off and 1 forces it on; any other code, here 2 and 7, takes
      // DefaultFilter.
      const bool expected = code == 0 ? false : code == 1 ? true : defaultFilter;
      EXPECT_EQ(Last().Filter, expected) << int(code);
    }
  }
}

TEST_F(SceneTest, QueuesByOverlayBlendAndDepth) {
  // Blend 0 lands in the opaque queue and blend 1 in the translucent one. The non-overlay blend-2
  // draw at depth -0.1 is dropped, while the overlay draw at the same depth is kept with Z 0.
  Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, 0, 0, 1, 1, 0, 0, false, 0.5f);
  Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, 1, 0, 1, 1, 0, 0, false, 0.5f);
  Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, 2, 0, 1, 1, 0, 0, false, -0.1f);
  Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, 2, 0, 1, 1, 0, 0, true, -0.1f);
  EXPECT_EQ(Scene.OpaqueQueue().size(), 1u);
  EXPECT_EQ(Scene.TranslucentQueue().size(), 1u);  // the negative depth is skipped
  ASSERT_EQ(Scene.OverlayQueue().size(), 1u);
  EXPECT_EQ(Scene.OverlayQueue()[0].Z, 0);
}

TEST_F(SceneTest, CellsAreFoundByTheWholeNameAndTheNumber) {
  platform::TDGTexture texture(Display.DGCarad);
  texture.CreateEmpty(64, 16);
  TDGTexNameList cells(Scene);
  for (int32_t i = 0; i < 4; ++i)
    cells.AddCell("Star", i, &texture, {16 * i, 0, 16 * i + 16, 16}, {8, 8});
  cells.AddCell("Stab", 0, &texture, {0, 0, 1, 1}, {0, 0});
  cells.AddCell("", 0, &texture, {0, 0, 2, 2}, {0, 0});
  struct TCase {
    const char* Name;
    int32_t Number;
    int32_t Right;  // of the cell found; 0 for none
  };
  // A lookup must match the whole name, in the same case, and the number. A prefix, a longer name,
  // another last letter, lower case or an unused number all fail and leave rect zeroed. An empty
  // name is a valid name.
  const TCase cases[] = {{"Star", 0, 16}, {"Star", 3, 64}, {"Stab", 0, 1},  {"", 0, 2},
                         {"Star", 4, 0},  {"Sta", 0, 0},   {"Stars", 0, 0}, {"Stac", 0, 0},
                         {"stab", 0, 0},  {"Stab", 1, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Number));
    platform::TDGTexture* found = nullptr;
    platform::TRect rect{};
    platform::TVector2 centre{};
    EXPECT_EQ(cells.GetCell(c.Name, c.Number, found, rect, centre), c.Right != 0);
    EXPECT_EQ(rect.Right, c.Right);
  }
}

// A headless run that saves no picture draws every frame into nothing.
TEST_F(SceneTest, AnUnseenPictureQueuesNothing) {
  // With PictureSeen off, no combination of overlay and blend reaches any queue, and neither does
  // the beam. Turning it back on lets the next draw queue again.
  Display.DGCarad.PictureSeen = false;
  for (const bool overlay : {false, true}) {
    for (const int32_t blend : {0, 2}) {
      Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, blend, 0, 1, 1, 0, 0, overlay, 0.5f);
    }
  }
  Scene.DrawBeam({0, 0}, {10, 10}, 2, 1, 0, 2, false, 0.5f);
  EXPECT_TRUE(Scene.OpaqueQueue().empty());
  EXPECT_TRUE(Scene.TranslucentQueue().empty());
  EXPECT_TRUE(Scene.OverlayQueue().empty());
  Display.DGCarad.PictureSeen = true;
  Scene.DrawSprite(nullptr, {0, 0, 1, 1}, {0, 0}, {0, 0}, 2, 0, 1, 1, 0, 0, false, 0.5f);
  EXPECT_EQ(Scene.TranslucentQueue().size(), 1u);
}

TEST_F(SceneTest, BeamIsABandAcrossTheSegment) {
  // The beam runs straight down from (10, 10) to (10, 50) and is placed at its start with no
  // texture. Its corners span 40 along Y and -2 to 2 across, with U along the length and V across.
  Scene.DrawBeam({10, 10}, {10, 50}, 4, 1, 0xFF00FF00, 2, true, 0);
  const TSXPolygon& beam = Last();
  EXPECT_EQ(beam.Texture, nullptr);
  EXPECT_FLOAT_EQ(beam.Position.X, 10);
  // Straight down: the band's length runs along +Y, its width along X.
  ExpectCorners(beam, {{{2, 0, 0, 0}, {2, 40, 1, 0}, {-2, 0, 0, 1}, {-2, 40, 1, 1}}});
}

TEST_F(SceneTest, NamedCellsKeepTheFirstRecordAndDrawNothingWhenUnknown) {
  platform::TDGTexture texture(Display.DGCarad);
  texture.CreateEmpty(32, 32);
  TDGTexNameList cells(Scene);
  cells.AddCell("Ball", 0, &texture, {0, 0, 16, 16}, {8, 8});
  // A second cell under the same name and number is ignored; the lookup still returns the first
  // record's rect and centre.
  cells.AddCell("Ball", 0, &texture, {16, 16, 32, 32}, {0, 0});
  platform::TDGTexture* found = nullptr;
  platform::TRect rect{};
  platform::TVector2 centre{};
  ASSERT_TRUE(cells.GetCell("Ball", 0, found, rect, centre));
  EXPECT_EQ(rect.Right, 16);
  EXPECT_EQ(centre.X, 8);
  EXPECT_FALSE(cells.GetCell("ball", 0, found, rect, centre));  // names are case-sensitive
  // The successful lookup above set found, so this shows a failed lookup writes null into it.
  EXPECT_EQ(found, nullptr);

  // An unknown cell still queues one overlay quad, with every corner at 0.
  cells.DrawCell("Missing", 3, {10, 10}, 2, 0xFFFFFFFF, 1, 1, 0, 2, true, 0);
  for (const auto& v : Last().Vertices) {
    EXPECT_EQ(v.X, 0);
    EXPECT_EQ(v.Y, 0);
  }
}

// ---- what comes out on the screen ----

uint32_t PixelAt(const std::vector<uint32_t>& Picture, int X, int Y) {
  // Alpha is masked off so only colour channels are compared; rows are BackBufferWidth pixels
  // apart.
  return Picture[static_cast<size_t>(Y) * platform::BackBufferWidth + X] & 0x00FFFFFF;
}

void ExpectNear(uint32_t Actual, uint32_t Expected) {
  // Each channel may differ by up to 2, which absorbs rounding in the renderer's blending.
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(int((Actual >> shift) & 0xFF), int((Expected >> shift) & 0xFF), 2)
        << std::hex << Actual << " vs " << Expected;
  }
}

TEST_F(SceneTest, BlendModesAndOverlayOrderOnScreen) {
  auto& dg = Display.DGCarad;
  dg.BeginScene();
  Scene.Clear(1, 0xFF404040, 1, 0);
  const auto quad = [this](float X, int32_t Blend, uint32_t Color) {
    Scene.DrawSprite(nullptr, {0, 0, 20, 20}, {0, 0}, {X, 10}, Blend, Color, 1, 1, 0, 0, true, 0);
  };
  quad(10, 1, 0x80FF0000);   // additive: grey + red * 0.5
  quad(40, 2, 0x80FF0000);   // alpha blend: half grey, half red
  quad(70, 2, 0x80000000);   // black at half alpha darkens by half
  quad(100, 2, 0xFF0000FF);  // blue, then green on top: the later draw wins
  quad(100, 2, 0xFF00FF00);
  Scene.Render();
  const auto picture = dg.ReadBackBuffer();
  // Against the 0x404040 clear, additive red at half alpha gives red 0x40 + 0xFF/2 ≈ 0xC0. Alpha
  // blending gives red 0x40/2 + 0xFF/2 ≈ 0xA0 and 0x20 in the other channels. Half-alpha black
  // halves 0x40 to 0x20. Pixel (5, 5) lies outside every quad and keeps the clear colour.
  ExpectNear(PixelAt(picture, 15, 15), 0xC04040);
  ExpectNear(PixelAt(picture, 45, 15), 0xA02020);
  ExpectNear(PixelAt(picture, 75, 15), 0x202020);
  ExpectNear(PixelAt(picture, 105, 15), 0x00FF00);
  ExpectNear(PixelAt(picture, 5, 5), 0x404040);
}

// Quads are batched while texture, blend and filter stay the same. The 2000 quads of texture a
// form one call, and switching to b, then to blend 2, then to filter 1 each start a new one,
// giving 4. Render also empties the overlay queue.
TEST_F(SceneTest, ConsecutiveQuadsOfOneStateAreOneDrawCall) {
  platform::TDGTexture a(Display.DGCarad), b(Display.DGCarad);
  a.CreateEmpty(8, 8);
  b.CreateEmpty(8, 8);
  Display.DGCarad.BeginScene();
  for (int i = 0; i < 2000; ++i) {
    Scene.DrawSprite(&a, {0, 0, 8, 8}, {4, 4}, {float(i % 640), 5}, 1, 0xFFFFFFFF, 1, 1, 0, 0, true,
                     0);
  }
  Scene.DrawSprite(&b, {0, 0, 8, 8}, {4, 4}, {5, 5}, 1, 0xFFFFFFFF, 1, 1, 0, 0, true, 0);
  Scene.DrawSprite(&b, {0, 0, 8, 8}, {4, 4}, {5, 5}, 2, 0xFFFFFFFF, 1, 1, 0, 0, true, 0);
  Scene.DrawSprite(&b, {0, 0, 8, 8}, {4, 4}, {5, 5}, 2, 0xFFFFFFFF, 1, 1, 0, 1, true, 0);
  Scene.Render();
  EXPECT_EQ(Scene.LastDrawCalls(), 4);
  EXPECT_TRUE(Scene.OverlayQueue().empty());
}

}  // namespace
