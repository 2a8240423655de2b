#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/system/BmpDecoder.h"

namespace {

void Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) B[At + i] = static_cast<uint8_t>(V >> (8 * i));
}

// A 2 x 1 24-bit bitmap: a red and a blue pixel.
std::vector<uint8_t> SmallBmp() {
  std::vector<uint8_t> b(54 + 8, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, 2);
  Put32(b, 22, 1);
  b[26] = 1;
  b[28] = 24;
  const uint8_t pixels[] = {0, 0, 255, 255, 0, 0};  // BGR BGR
  std::memcpy(b.data() + 54, pixels, sizeof pixels);
  return b;
}

TEST(BmpDecoderTest, ABitmapDecodesToOpaquePixels) {
  platform::TBitmapPixels picture;
  std::string error;
  ASSERT_TRUE(platform::DecodeBmp(SmallBmp(), picture, error)) << error;
  EXPECT_EQ(picture.Width, 2);
  EXPECT_EQ(picture.Height, 1);
  EXPECT_EQ(picture.Pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
}

TEST(BmpDecoderTest, BitmapsOfAbsurdSizesAreRefusedBeforeLoading) {
  for (const auto& [w, h] : {std::pair{100000, 1}, std::pair{1, -9000}, std::pair{0, 5}}) {
    std::vector<uint8_t> b = SmallBmp();
    Put32(b, 18, static_cast<uint32_t>(w));
    Put32(b, 22, static_cast<uint32_t>(h));
    platform::TBitmapPixels picture;
    std::string error;
    EXPECT_FALSE(platform::DecodeBmp(b, picture, error)) << w << " x " << h;
    EXPECT_NE(error.find("unsupported picture size"), std::string::npos) << error;
  }
  platform::TBitmapPixels picture;
  std::string error;
  EXPECT_FALSE(platform::DecodeBmp(std::vector<uint8_t>{'B', 'M'}, picture, error));
  EXPECT_EQ(error, "not a BMP file");
}

}  // namespace
