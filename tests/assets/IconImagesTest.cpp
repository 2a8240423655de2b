#include "assets/IconImages.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A PNG read back from the icon folder, owned for the test.
struct Png {
  explicit Png(const fs::path& file) : Surface(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(Surface); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool Ok() const { return cairo_surface_status(Surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(Surface); }
  int Height() const { return cairo_image_surface_get_height(Surface); }
  uint8_t Alpha(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(Surface) + y * cairo_image_surface_get_stride(Surface);
    uint32_t pixel;
    std::memcpy(&pixel, row + x * 4, 4);
    // Pictures without transparency come back as RGB24: every pixel opaque.
    if (cairo_image_surface_get_format(Surface) != CAIRO_FORMAT_ARGB32) return 0xFF;
    return static_cast<uint8_t>(pixel >> 24);
  }

  cairo_surface_t* Surface;
};

class IconImagesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("mirsel-icons-" + std::to_string(::getpid()));
    assets::WriteIcons(root_);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  static fs::path File(int size, std::string_view name) {
    const std::string edge = std::to_string(size);
    return root_ / "hicolor" / (edge + "x" + edge) / "apps" / (std::string(name) + ".png");
  }

  static inline fs::path root_;
};

// Every size the desktop may ask for is there, as large as its folder says, round: the
// corners are see-through and the middle is solid.
TEST_F(IconImagesTest, EverySizeIsARoundPictureOfItsSize) {
  for (const std::string_view name : {assets::kGameIconName, assets::kSettingsIconName}) {
    for (const int size : assets::kIconSizes) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
      const Png icon(File(size, name));
      ASSERT_TRUE(icon.Ok());
      EXPECT_EQ(icon.Width(), size);
      EXPECT_EQ(icon.Height(), size);
      EXPECT_EQ(icon.Alpha(0, 0), 0);
      EXPECT_EQ(icon.Alpha(size - 1, 0), 0);
      EXPECT_EQ(icon.Alpha(0, size - 1), 0);
      EXPECT_EQ(icon.Alpha(size / 2, size / 2), 0xFF);
    }
  }
}

// The settings program's icon carries a gear in its lower right corner, outside the game
// icon's round field, so the two tell apart in a menu.
TEST_F(IconImagesTest, TheSettingsIconHasItsGear) {
  const Png game(File(256, assets::kGameIconName));
  const Png settings(File(256, assets::kSettingsIconName));
  ASSERT_TRUE(game.Ok() && settings.Ok());
  EXPECT_EQ(game.Alpha(186, 236), 0);
  EXPECT_EQ(settings.Alpha(186, 236), 0xFF);
}

TEST(WriteIcons, AFolderThatCannotBeMadeIsReportedWithTheFileName) {
  const fs::path blocker =
      fs::temp_directory_path() / ("mirsel-icon-file-" + std::to_string(::getpid()));
  std::ofstream(blocker) << "not a folder";
  try {
    assets::WriteIcons(blocker);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(blocker.string()), std::string::npos) << error.what();
  }
  fs::remove(blocker);
}

}  // namespace
