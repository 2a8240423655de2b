// The pictures the scene draws, read back, in each renderer the machine has:
// drawing only the parts of cells that change the picture leaves it as it
// was, and a sprite turned by a quarter turn points the right way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/SXSceneEx.h"
#include "platform/system/Environment.h"
#include "platform/video/CpuCompositor.h"
#include "support/Display.h"

namespace {

// A display forced onto one renderer, or none when the machine lacks it.
class TRendererDisplay {
 public:
  explicit TRendererDisplay(const char* Driver) {
    const char* previous = std::getenv("SDL_RENDER_DRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    platform::SetEnvironment("SDL_RENDER_DRIVER", Driver);
    Display = std::make_unique<testing_support::TDisplay>();
    platform::SetEnvironment("SDL_RENDER_DRIVER", saved.c_str());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(Display->DGCarad.Renderer(), &info);
    Available = std::string(info.name) == Driver;
  }
  std::unique_ptr<testing_support::TDisplay> Display;
  bool Available = false;
};

// Mesa's GL driver leaks when SDL unloads it, from a module the leak checker
// can no longer name, so the sanitizer build keeps to the software renderer.
#if defined(__SANITIZE_ADDRESS__)
const char* const Renderers[] = {"software"};
#else
const char* const Renderers[] = {"software", "opengl"};
#endif

uint8_t Channel(uint32_t Pixel, int Shift) {
  return static_cast<uint8_t>(Pixel >> Shift);
}

int LargestDifference(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
  int largest = 0;
  for (size_t i = 0; i < A.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      largest = std::max(largest, std::abs(Channel(A[i], shift) - Channel(B[i], shift)));
    }
  }
  return largest;
}

// The game's ring and a sheet of ships, drawn as an explosion frame draws them:
// grown, turned, mirrored, added and blended, filtered and not.
// Filled: how many pixels the scene filled.
std::vector<uint32_t> ExplosionFrame(testing_support::TDisplay& D, bool VisibleParts,
                                     double& Filled) {
  engine::TSxSceneEx scene(D.DGCarad);
  scene.DrawVisibleParts = VisibleParts;
  platform::TDGTexture ring(D.DGCarad), ships(D.DGCarad);
  ring.LoadFromFile(MIRSEL_RUN_DIR "/image/ring0.bmp");
  ships.LoadFromFile(MIRSEL_RUN_DIR "/image/enemy1.bmp");
  ships.SetColorKey({0, 0, ships.Width(), ships.Height()}, 0);
  D.DGCarad.BeginScene();
  D.DGCarad.Clear(0xFF102030);
  for (int i = 0; i < 8; ++i) {
    const float grow = 0.7f + 2.9f * static_cast<float>(i);
    scene.DrawSprite(&ring, {0, 0, 64, 64}, {32, 32}, {300.0f + 7 * i, 220.0f - 3 * i}, 1,
                     0xFFFFC080, grow, grow * 0.6f, 0.37f * i, i % 2, false, 1);
    scene.DrawSprite(&ships, {0, 0, ships.Width(), ships.Height()}, {16, 16},
                     {100.0f + 60 * i, 120.0f + 25 * i}, 2, 0xFFFFFFFF, i % 3 == 0 ? -2.5f : 1.5f,
                     2.5f, 0.9f * i, i % 2, false, 2);
  }
  scene.Render();
  Filled = scene.LastFilledPixels();
  D.DGCarad.EndScene();
  return D.DGCarad.ReadBackBuffer();
}

TEST(ScenePictureTest, DrawingVisiblePartsLeavesThePictureAsItWas) {
  for (const char* driver : Renderers) {
    SCOPED_TRACE(driver);
    TRendererDisplay d(driver);
    if (!d.Available) continue;
    double filledWhole = 0, filledParts = 0;
    const auto whole = ExplosionFrame(*d.Display, false, filledWhole);
    const auto parts = ExplosionFrame(*d.Display, true, filledParts);
    EXPECT_LE(LargestDifference(whole, parts), 1);
    // The grown rings' middles are left out.
    EXPECT_LT(filledParts, 0.9 * filledWhole);
  }
}

TEST(ScenePictureTest, CompositorDrawsTheSamePictureInAnyNumberOfBands) {
  TRendererDisplay d("software");
  ASSERT_TRUE(d.Available);
  platform::TDGTexture ring(d.Display->DGCarad);
  ring.LoadFromFile(MIRSEL_RUN_DIR "/image/ring0.bmp");
  // Rings across the bands' edges, large enough for the frame to be shared out.
  engine::TSxSceneEx scene(d.Display->DGCarad);
  for (int i = 0; i < 8; ++i) {
    const float grow = 1.5f + 2.5f * static_cast<float>(i);
    scene.DrawSprite(&ring, {0, 0, 64, 64}, {32, 32}, {310.0f + 9 * i, 237.0f + 5 * i}, 1,
                     0xC0FFC080, grow, grow * 0.7f, 0.41f * i, i % 2, false, 1);
  }
  const std::vector<platform::TSXPolygon> quads = scene.TranslucentQueue();
  const auto draw = [&](int32_t Bands) {
    platform::TCpuCompositor compositor(Bands);
    compositor.Clear(0xFF102030);
    for (const auto& q : quads) compositor.Draw(q);
    return compositor.Pixels();
  };
  const std::vector<uint32_t> one = draw(1);
  for (int32_t bands : {2, 3, 4}) {
    SCOPED_TRACE(bands);
    EXPECT_EQ(draw(bands), one);
  }
}

TEST(ScenePictureTest, SpriteTurnedByQuarterTurnsPointsTheRightWay) {
  // A 32 x 32 arrow: a red bar along its top edge, its tip at the top.
  std::vector<uint32_t> rgb(32 * 32, 0);
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 6; ++y) rgb[y * 32 + x] = 0xFF0000;
  const auto path = std::filesystem::temp_directory_path() / "mirsel_arrow.bmp";
  testing_support::WriteBmp(path, 32, 32, rgb);
  const float pi = std::numbers::pi_v<float>;
  struct TCase {
    float Angle;
    int X, Y;  // where the bar must be, as an offset from the centre
  };
  // Clockwise on screen: the top edge turns to the right, the bottom, the left.
  const TCase cases[] = {{0, 0, -13}, {pi / 2, 13, 0}, {pi, 0, 13}, {-pi / 2, -13, 0}};
  for (const char* driver : Renderers) {
    TRendererDisplay d(driver);
    if (!d.Available) continue;
    platform::TDGTexture arrow(d.Display->DGCarad);
    arrow.LoadFromFile(path.string());
    arrow.SetColorKey({0, 0, 32, 32}, 0);
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(driver) + " at " + std::to_string(c.Angle));
      engine::TSxSceneEx scene(d.Display->DGCarad);
      d.Display->DGCarad.BeginScene();
      d.Display->DGCarad.Clear(0xFF000000);
      scene.DrawSprite(&arrow, {0, 0, 32, 32}, {16, 16}, {320, 240}, 2, 0xFFFFFFFF, 1, 1, c.Angle,
                       0, false, 1);
      scene.Render();
      d.Display->DGCarad.EndScene();
      const auto picture = d.Display->DGCarad.ReadBackBuffer();
      const auto at = [&](int X, int Y) { return picture[(240 + Y) * 640 + 320 + X] & 0xFFFFFF; };
      EXPECT_EQ(at(c.X, c.Y), 0xFF0000u);
      EXPECT_EQ(at(-c.X, -c.Y), 0u);
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
