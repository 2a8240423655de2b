/*
 * Checks EncodePng by reading its output back with a small decoder. The decoder walks the chunks,
 * verifies each CRC with zlib, inflates the IDAT data and undoes the Up filter, then the pixels
 * are compared with the input. A second test checks that mismatched sizes give no bytes and that
 * WritePng reports a failed write.
 */
#include "platform/system/PngWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace {

// Big-endian 32-bit read, the byte order PNG uses for chunk lengths, picture sizes and CRCs.
uint32_t Be32(const uint8_t* P) {
  return uint32_t{P[0]} << 24 | uint32_t{P[1]} << 16 | uint32_t{P[2]} << 8 | P[3];
}

// Reads back the RGB rows of a PNG written by EncodePng (one IDAT, Up filter).
std::vector<uint32_t> Decode(const std::vector<uint8_t>& Png, int& W, int& H) {
  // Starts past the 8-byte signature; each chunk is length, type, data and CRC, so it spans 12 +
  // length bytes, and its CRC covers type and data but not the length.
  size_t at = 8;
  std::vector<uint8_t> packed;
  while (at + 12 <= Png.size()) {
    const uint32_t length = Be32(&Png[at]);
    const std::string type(reinterpret_cast<const char*>(&Png[at + 4]), 4);
    const uint8_t* data = &Png[at + 8];
    EXPECT_EQ(Be32(data + length), crc32(0, &Png[at + 4], length + 4)) << type;
    if (type == "IHDR") {
      W = static_cast<int>(Be32(data));
      H = static_cast<int>(Be32(data + 4));
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Each decoded row is one filter byte followed by three bytes per pixel; for W = 37 that is 112
  // bytes.
  const size_t row = static_cast<size_t>(W) * 3 + 1;
  std::vector<uint8_t> raw(row * H);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, packed.data(), packed.size()), Z_OK);
  std::vector<uint32_t> pixels;
  // Holds the rebuilt row above, so starting at zero makes the first Up-filtered row equal its raw
  // bytes; sums wrap mod 256, e.g. 200 above plus 100 gives 44.
  std::vector<uint8_t> previous(row - 1, 0);
  for (int y = 0; y < H; ++y) {
    EXPECT_EQ(raw[y * row], 2);
    for (size_t i = 0; i + 1 < row; ++i) {
      previous[i] = static_cast<uint8_t>(previous[i] + raw[y * row + 1 + i]);
    }
    for (int x = 0; x < W; ++x) {
      pixels.push_back(0xFF000000u | uint32_t{previous[x * 3]} << 16 |
                       uint32_t{previous[x * 3 + 1]} << 8 | previous[x * 3 + 2]);
    }
  }
  return pixels;
}

TEST(PngWriterTest, ThePictureReadsBackPixelForPixel) {
  const int w = 37, h = 11;
  std::vector<uint32_t> argb;
  for (int i = 0; i < w * h; ++i)
    argb.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u) >> 8);
  const std::vector<uint8_t> png = platform::EncodePng(w, h, argb);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  int dw = 0, dh = 0;
  EXPECT_EQ(Decode(png, dw, dh), argb);
  EXPECT_EQ(dw, w);
  EXPECT_EQ(dh, h);
}

TEST(PngWriterTest, PixelsThatDoNotMatchTheSizeAreNotWritten) {
  // 15 pixels for a 4x4 picture, and a zero width, must both give an empty result.
  EXPECT_TRUE(platform::EncodePng(4, 4, std::vector<uint32_t>(15)).empty());
  EXPECT_TRUE(platform::EncodePng(0, 4, {}).empty());
  std::string error;
  EXPECT_FALSE(platform::WritePng("/nonexistent/dir/x.png", 1, 1, {0}, error));
  EXPECT_NE(error, "");
}

}  // namespace
