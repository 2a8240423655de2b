/*
 * These tests cover how TPrintString lays out text. Each known character becomes one overlay
 * polygon queued in the scene, and the tests read back each glyph's place on screen and its cell
 * in the font. The font is a 196 by 60 texture of 14 by 20 cells, 14 to a row, so its 42
 * characters fill three rows. A separate test checks TFps against a fake clock that wraps around.
 */
#include "engine/PrintString.h"

#include <gtest/gtest.h>

#include "engine/Fps.h"
#include "support/Display.h"

namespace {

// The order of these characters gives each one its cell. For example, O is character 14 and starts
// row 1, and / is character 41, at row 2, column 13.
constexpr char FontChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?0123456789-._/";

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Font.CreateEmpty(196, 60);
    Printer.SetFont(&Font, 14, 20, 14, FontChars);
  }
  // Left, top and cell of every glyph queued by one Print.
  struct TGlyph {
    float X, Y;
    float U, V;
  };
  // Each glyph's screen point is the polygon's position plus its first vertex. U and V are
  // multiplied by the font's size to give texel coordinates.
  std::vector<TGlyph> Glyphs() const {
    std::vector<TGlyph> glyphs;
    for (const auto& p : Scene.OverlayQueue()) {
      glyphs.push_back({p.Position.X + p.Vertices[0].X, p.Position.Y + p.Vertices[0].Y,
                        p.Vertices[0].U * 196, p.Vertices[0].V * 60});
    }
    return glyphs;
  }
  void Print(std::string_view Text, float X, float Y, uint8_t Align, float Scale = 1) {
    // All arguments other than the text, position, alignment and scale stay fixed in every test.
    Printer.Print(Text, {X, Y}, Align, 2, 0xFFFFFFFF, Scale, Scale, 2, true, 0);
  }

  testing_support::TDisplay Display;
  engine::TSxSceneEx Scene{Display.DGCarad};
  platform::TDGTexture Font{Display.DGCarad};
  engine::TPrintString Printer{Display.DGCarad, Scene};
};

TEST_F(PrintTest, CellsComeRowByRowInTheOrderOfTheSet) {
  Print("ABO/", 0, 0, 0);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_FLOAT_EQ(g[0].U, 0);   // A: (0, 0)
  EXPECT_FLOAT_EQ(g[1].U, 14);  // B: (14, 0)
  EXPECT_FLOAT_EQ(g[1].X, 14);
  EXPECT_FLOAT_EQ(g[2].U, 0);  // O starts the second row
  EXPECT_FLOAT_EQ(g[2].V, 20);
  EXPECT_FLOAT_EQ(g[3].U, 182);  // the slash is last: (182, 40)
  EXPECT_FLOAT_EQ(g[3].V, 40);
}

// The space and x are not in the set, so they queue nothing but still take up a place, which puts
// B at 2 × 14 = 28. An empty string adds nothing, so the queue stays at 2.
TEST_F(PrintTest, UnknownCharactersKeepTheirPlace) {
  Print("A Bx", 0, 0, 0);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_FLOAT_EQ(g[1].X, 28);
  Print("", 0, 0, 0);
  EXPECT_EQ(Scene.OverlayQueue().size(), 2u);
}

TEST_F(PrintTest, Alignments) {
  struct TCase {
    const char* Text;
    float X, Y;
    uint8_t Align;
    float Scale;
    float FirstX, LastX, Top;
  };
  // Take the centred case: 14 glyphs are 196 wide, so the first starts at 320 − 98 = 222 and the
  // top is 240 − 10 = 230. With right alignment, five glyphs 70 wide end at 630, so the first
  // starts at 560.
  const TCase cases[] = {
      {"ABCDE", 630, 0, 1, 1, 560, 616, 0},               // ends at 630
      {"VER", 0, 480, 2, 1, 0, 28, 460},                  // bottom-left
      {"ABCDE", 635, 475, 3, 1, 565, 621, 455},           // bottom-right
      {"ABCDEFGHIJKLMN", 320, 240, 4, 1, 222, 404, 230},  // centred
      {"ABC", 320, 240, 4, 1, 299, 327, 230},             // odd length: B's centre on 320
      {"AB", 10, 10, 0, 2, 10, 38, 10},                   // scale 2 doubles the advance
      {"AB", 10, 10, 9, 1, 0, 0, 0},                      // unknown code: top-left corner
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Rendering before each case empties the overlay queue, so front and back are glyphs of this
    // case only.
    Scene.Render();
    Print(c.Text, c.X, c.Y, c.Align, c.Scale);
    const auto g = Glyphs();
    EXPECT_FLOAT_EQ(g.front().X, c.FirstX);
    EXPECT_FLOAT_EQ(g.back().X, c.LastX);
    EXPECT_FLOAT_EQ(g.front().Y, c.Top);
  }
}

class TFakeClock : public platform::TClock {
 public:
  uint32_t Now = 0;
  uint32_t Milliseconds() const override { return Now; }
  // The fake clock jumps straight to the due time instead of sleeping.
  void SleepUntil(uint32_t Due) override { Now = Due; }
};

TEST(FpsTest, RateIsTheFrameCountOfTheLastFullSecond) {
  TFakeClock clock;
  // The clock starts 256 ms before it wraps. Frame 60 falls at +1000 ms, which is 744 after the
  // wrap.
  clock.Now = 0xFFFFFF00u;  // the window spans the clock's wrap-around
  engine::TFps fps(clock);
  for (int frame = 1; frame <= 60; ++frame) {
    // Integer division places frame 60 at exactly 1000 ms. The rate stays 0 until then, and
    // afterwards Frames is reset and StartTime moves forward by exactly 1000.
    clock.Now = 0xFFFFFF00u + static_cast<uint32_t>(frame * 1000 / 60);
    fps.Update();
    EXPECT_EQ(fps.Rate, frame < 60 ? 0 : 60) << frame;
  }
  EXPECT_EQ(fps.Frames, 0);
  EXPECT_EQ(fps.StartTime, 0xFFFFFF00u + 1000);
}

}  // namespace
