/*
 * Tests DecodeBmp on bitmaps built in memory. SmallBmp and NoiseBmp write a 54-byte header with
 * Put32 and then 24-bit pixel rows. DecodedBySdl decodes the same bytes with SDL to give the
 * expected pixels. The cases check the opaque ARGB output and the refusal of absurd sizes and
 * short files, with the error text. They also check that every row padding and both row orders
 * match SDL.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/BmpDecoder.h"

namespace {

void Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  // Little-endian, lowest byte first, as the BMP header stores its numbers.
  for (int i = 0; i < 4; ++i) B[At + i] = static_cast<uint8_t>(V >> (8 * i));
}

// A 2 x 1 24-bit bitmap: a red and a blue pixel.
std::vector<uint8_t> SmallBmp() {
  // 54 header bytes plus one row: 2 pixels of 3 bytes make 6, padded to 8.
  std::vector<uint8_t> b(54 + 8, 0);
  b[0] = 'B';
  b[1] = 'M';
  // Header offsets: 2 file size, 10 pixel data offset, 14 info header size, 18 width, 22 height,
  // 26 planes, 28 bits per pixel.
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
  // The stored bytes 0,0,255 are blue, green, red, so red becomes 0xFFFF0000 with alpha forced to
  // FF.
  EXPECT_EQ(picture.Pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
}

TEST(BmpDecoderTest, BitmapsOfAbsurdSizesAreRefusedBeforeLoading) {
  // Width 100000, 9000 top-down rows and width 0 all fail with the size error. The 62-byte file
  // would be short for them anyway, so the size must be checked first.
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

// A 24-bit bitmap of W x H pseudo-random pixels, top-down when TopDown; the
// padding bytes at the rows' ends hold junk, as some writers leave them.
std::vector<uint8_t> NoiseBmp(int W, int H, bool TopDown) {
  // Rows round up to 4 bytes: W = 5 gives 15, stored as 16 with one junk byte.
  const int stride = (W * 3 + 3) / 4 * 4;
  std::vector<uint8_t> b(54 + static_cast<size_t>(stride) * H, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(W));
  Put32(b, 22, static_cast<uint32_t>(TopDown ? -H : H));
  b[26] = 1;
  b[28] = 24;
  // A linear congruential step seeded from W and H; the top byte of each state fills one byte,
  // padding included.
  uint32_t state = static_cast<uint32_t>(W * 131 + H);
  for (size_t i = 54; i < b.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    b[i] = static_cast<uint8_t>(state >> 24);
  }
  return b;
}

// What SDL makes of the same file, made opaque as the decoder does.
std::vector<uint32_t> DecodedBySdl(const std::vector<uint8_t>& Bytes) {
  SDL_Surface* loaded =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size())), 1);
  if (loaded == nullptr) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<ptrdiff_t>(y) * argb->pitch);
    // Alpha is forced opaque to match the decoder.
    for (int x = 0; x < argb->w; ++x) pixels.push_back(row[x] | 0xFF000000u);
  }
  SDL_FreeSurface(argb);
  return pixels;
}

TEST(BmpDecoderTest, EveryRowPaddingAndOrderGivesSdlsPixels) {
  // Widths 1, 2, 3, 4, 5, 7 and 33 leave row padding of 1, 2, 3, 0, 1, 3 and 1 bytes, so every
  // padding length is covered.
  for (const int w : {1, 2, 3, 4, 5, 7, 33}) {
    for (const bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(w) + (topDown ? " top-down" : " bottom-up"));
      const std::vector<uint8_t> bytes = NoiseBmp(w, 3, topDown);
      platform::TBitmapPixels picture;
      std::string error;
      ASSERT_TRUE(platform::DecodeBmp(bytes, picture, error)) << error;
      EXPECT_EQ(picture.Width, w);
      EXPECT_EQ(picture.Height, 3);
      EXPECT_EQ(picture.Pixels, DecodedBySdl(bytes));
    }
  }
}

TEST(BmpDecoderTest, AFileShortOfItsLastRowIsRefused) {
  std::vector<uint8_t> bytes = NoiseBmp(5, 4, false);
  // With W = 5, 4 rows of 16 bytes end in one padding byte. Dropping it leaves every pixel byte,
  // yet the file must still be refused.
  bytes.resize(bytes.size() - 1);
  platform::TBitmapPixels picture;
  std::string error;
  EXPECT_FALSE(platform::DecodeBmp(bytes, picture, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
