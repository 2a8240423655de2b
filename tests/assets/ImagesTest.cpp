#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/Bitmap.h"
#include "assets/Images.h"

namespace {

namespace fs = std::filesystem;
using assets::RgbImage;

struct Rect {
  int Left, Top, Right, Bottom;
};

struct ImageCase {
  const char* File;
  int Width, Height;
  bool Keyed;               // loaded with black as the transparent colour
  std::vector<Rect> Cells;  // every cell the game cuts out must show something
};

// The font: 42 cells of 14 x 20 in rows of 14.
std::vector<Rect> FontCells() {
  std::vector<Rect> cells;
  for (int i = 0; i < 42; ++i) {
    const int left = i % 14 * 14, top = i / 14 * 20;
    cells.push_back({left, top, left + 14, top + 20});
  }
  return cells;
}

std::vector<Rect> Grid(int count, int perRow, int width, int height) {
  std::vector<Rect> cells;
  for (int i = 0; i < count; ++i) {
    const int left = i % perRow * width, top = i / perRow * height;
    cells.push_back({left, top, left + width, top + height});
  }
  return cells;
}

const std::vector<ImageCase>& Cases() {
  static const std::vector<ImageCase> cases = {
      {"image/character.bmp", 196, 60, true, FontCells()},
      {"image/title.bmp",
       640,
       380,
       false,
       {{0, 0, 640, 320},
        {0, 320, 100, 340},
        {100, 320, 200, 340},
        {200, 320, 300, 340},
        {300, 320, 400, 340},
        {0, 340, 290, 360},
        {300, 340, 320, 360},
        {0, 360, 60, 380}}},
      {"image/star.bmp", 64, 16, true, Grid(4, 4, 16, 16)},
      {"image/fighter.bmp", 36, 38, true, {{0, 0, 36, 38}}},
      {"image/enemy0.bmp", 32, 35, true, {{0, 0, 32, 35}}},
      {"image/enemy1.bmp", 36, 41, true, {{0, 0, 36, 41}}},
      {"image/enemy2.bmp", 64, 45, true, {{0, 0, 64, 45}}},
      {"image/enemy3.bmp", 28, 28, true, {{0, 0, 28, 28}}},
      {"image/ring0.bmp", 64, 64, true, {{0, 0, 64, 64}}},
      {"image/ring1.bmp", 64, 64, true, {{0, 0, 64, 64}}},
      {"image/ball.bmp", 32, 32, true, {{0, 0, 32, 32}}},
      {"image/bomb.bmp", 256, 256, true, Grid(16, 4, 64, 64)},
      {"image/shotmark.bmp", 128, 16, true, Grid(4, 4, 32, 16)},
      {"image/shot.bmp", 24, 3, true, {{0, 0, 24, 3}}},
      {"image/shotlight.bmp", 16, 16, true, {{0, 0, 16, 16}}},
      {"image/blaster.bmp", 256, 64, true, {{0, 0, 256, 64}}},
      {"image/radar.bmp", 64, 16, true, {{0, 0, 64, 16}}},
      {"image/status.bmp",
       128,
       64,
       true,
       {{0, 0, 107, 46}, {0, 48, 100, 54}, {0, 56, 50, 60}, {112, 48, 120, 56}, {60, 56, 84, 60}}},
      {"image/arealine.bmp", 200, 200, true, {{0, 0, 200, 200}}},
      {"image/sight.bmp", 63, 63, true, {{0, 0, 63, 63}}},
  };
  return cases;
}

// The generator runs once into a temporary run folder shared by the table.
class ImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runDir_ = fs::temp_directory_path() / ("mirsel-images-" + std::to_string(::getpid()));
    fs::create_directories(runDir_ / "image");
    assets::WriteImages(runDir_);
  }
  static void TearDownTestSuite() { fs::remove_all(runDir_); }

  static inline fs::path runDir_;
};

int LitPixels(const RgbImage& image, const Rect& r) {
  int lit = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) lit += image.At(x, y) != 0;
  return lit;
}

// The game keys exactly black; a nearly black pixel would stay as an opaque dark
// speck or fringe around the sprite.
int NearBlackPixels(const RgbImage& image) {
  int count = 0;
  for (const uint32_t p : image.Pixels) {
    const uint32_t brightest = std::max({p >> 16, (p >> 8) & 0xFF, p & 0xFF});
    count += brightest > 0 && brightest < 8;
  }
  return count;
}

TEST_F(ImagesTest, EveryBitmapHasItsSizeAndEveryCellShowsSomething) {
  for (const ImageCase& c : Cases()) {
    SCOPED_TRACE(c.File);
    const RgbImage image = assets::ReadBitmap(runDir_ / c.File);
    ASSERT_EQ(image.Width, c.Width);
    ASSERT_EQ(image.Height, c.Height);
    if (c.Keyed) {
      EXPECT_EQ(NearBlackPixels(image), 0);
    }
    for (const Rect& cell : c.Cells) {
      SCOPED_TRACE(testing::Message() << "cell (" << cell.Left << "," << cell.Top << ")-("
                                      << cell.Right << "," << cell.Bottom << ")");
      EXPECT_GT(LitPixels(image, cell), 0);
    }
  }
}

// Ships are turned and placed about their pivot, which lies on the hull.
TEST_F(ImagesTest, ShipPivotsLieOnTheirHulls) {
  const struct {
    const char* File;
    int X, Y;
  } pivots[] = {{"image/fighter.bmp", 10, 19},
                {"image/enemy0.bmp", 11, 17},
                {"image/enemy1.bmp", 10, 20},
                {"image/enemy2.bmp", 26, 22},
                {"image/enemy3.bmp", 14, 14}};
  for (const auto& p : pivots) {
    SCOPED_TRACE(p.File);
    EXPECT_NE(assets::ReadBitmap(runDir_ / p.File).At(p.X, p.Y), 0u);
  }
}

double MeanBrightness(const RgbImage& image, const Rect& r) {
  double sum = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const uint32_t p = image.At(x, y);
      sum += (p >> 16) + ((p >> 8) & 0xFF) + (p & 0xFF);
    }
  return sum / ((r.Right - r.Left) * (r.Bottom - r.Top));
}

// Menu item 2 has no function, so its label must look inactive beside the others.
TEST_F(ImagesTest, TheInactiveMenuLabelIsDimmed) {
  const RgbImage title = assets::ReadBitmap(runDir_ / "image/title.bmp");
  const double inactive = MeanBrightness(title, {200, 320, 300, 340});
  for (const int item : {0, 1, 3}) {
    SCOPED_TRACE(item);
    EXPECT_LT(inactive * 1.5, MeanBrightness(title, {item * 100, 320, item * 100 + 100, 340}));
  }
}

TEST(WriteImages, AMissingImageFolderIsReportedWithTheFileName) {
  const fs::path runDir = fs::temp_directory_path() / "mirsel-no-image-folder";
  fs::remove_all(runDir);
  fs::create_directories(runDir);
  try {
    assets::WriteImages(runDir);
    ADD_FAILURE() << "no error reported";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(".bmp"), std::string::npos) << error.what();
  }
  fs::remove_all(runDir);
}

// A glyph that touches its cell's edge would bleed into the neighbour when the
// text is drawn scaled and filtered, or show a sliver of the neighbour itself.
TEST_F(ImagesTest, EveryGlyphStaysInsideItsCell) {
  const RgbImage font = assets::ReadBitmap(runDir_ / "image/character.bmp");
  for (const Rect& cell : FontCells()) {
    SCOPED_TRACE(testing::Message() << "glyph " << (cell.Top / 20 * 14 + cell.Left / 14));
    EXPECT_EQ(LitPixels(font, {cell.Left, cell.Top, cell.Right, cell.Top + 1}), 0);
    EXPECT_EQ(LitPixels(font, {cell.Left, cell.Bottom - 1, cell.Right, cell.Bottom}), 0);
    EXPECT_EQ(LitPixels(font, {cell.Left, cell.Top, cell.Left + 1, cell.Bottom}), 0);
    EXPECT_EQ(LitPixels(font, {cell.Right - 1, cell.Top, cell.Right, cell.Bottom}), 0);
    EXPECT_GT(LitPixels(font, cell), 8);
  }
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An odd width needs row padding; the file stores the bottom row first.
TEST(BitmapFile, WritesBottomUpPaddedRowsThatReadBack) {
  const fs::path path = fs::temp_directory_path() / "mirsel-bitmap-roundtrip.bmp";
  const RgbImage image{3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203}};
  assets::WriteBitmap(image, path);
  const std::vector<uint8_t> bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);
  EXPECT_EQ(bytes[28], 24);    // bits per pixel
  EXPECT_EQ(bytes[22], 2);     // positive height: bottom-up
  EXPECT_EQ(bytes[54], 0xC0);  // first stored pixel: bottom-left, blue first
  EXPECT_EQ(bytes[56], 0xA0);
  const RgbImage back = assets::ReadBitmap(path);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 2);
  EXPECT_EQ(back.Pixels, image.Pixels);
  fs::remove(path);
}

TEST(BitmapFile, ReadingAMissingOrForeignFileThrows) {
  const fs::path path = fs::temp_directory_path() / "mirsel-not-a-bitmap.bmp";
  { std::ofstream(path) << "PNG and not much else"; }
  EXPECT_THROW(assets::ReadBitmap(path), std::runtime_error);
  fs::remove(path);
  EXPECT_THROW(assets::ReadBitmap(path), std::runtime_error);
  EXPECT_THROW(assets::WriteBitmap(RgbImage{1, 1, {0}}, path / "no" / "folder.bmp"),
               std::runtime_error);
}

// The game keys exactly black: what each style makes of half-covered and dark pixels.
TEST(BitmapKey, StylesTurnDrawnPixelsIntoKeyedColours) {
  struct Case {
    assets::KeyStyle Style;
    uint32_t Drawn;  // premultiplied ARGB as Cairo leaves it
    uint32_t Stored;
  };
  using enum assets::KeyStyle;
  const Case cases[] = {
      {Opaque, 0x80402010, 0x402010},  // half-covered: over black
      {Opaque, 0x00000000, 0x000000},
      {Glow, 0xFF0B0B0B, 0x000000},  // a dim tail is dropped to the key
      {Glow, 0x400C0000, 0x0C0000},
      {Glow, 0xFFFFFFFF, 0xFFFFFF},
      {Cutout, 0x7F7F7F7F, 0x000000},  // under half coverage: transparent
      {Cutout, 0x80402010, 0x804020},  // over half: its own colour, no dark fringe
      {Cutout, 0xFF000000, 0x010101},  // solid black hull stays solid
      {Cutout, 0xFF203040, 0x203040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Drawn);
    assets::Surface surface = assets::NewSurface(1, 1);
    cairo_surface_flush(surface.get());
    *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface.get())) = c.Drawn;
    cairo_surface_mark_dirty(surface.get());
    EXPECT_EQ(assets::ToRgb(surface.get(), c.Style).Pixels.at(0), c.Stored);
  }
}

}  // namespace
