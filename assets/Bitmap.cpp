/*
 * Turns Cairo ARGB32 drawings into 24-bit 0xRRGGBB images and moves them to and from uncompressed
 * BMP files. NewSurface and NewContext wrap Cairo creation and throw when Cairo reports an error.
 * ToRgb walks the surface row by row and converts each premultiplied pixel according to the
 * KeyStyle, so that pure black is left to mean "transparent". WriteBitmap writes little-endian
 * headers and padded rows stored bottom-up. ReadBitmap accepts only the uncompressed 24-bit
 * layout, with rows stored either way up, and returns rows top to bottom.
 */
#include "assets/Bitmap.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace assets {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

int RowBytes(int width) {
  // Each BMP row is padded to a multiple of 4 bytes. For width 5: 15 + 3 = 18, and 18 & ~3 = 16.
  return (width * 3 + 3) & ~3;
}

// Writes little-endian, low byte first; anything above the low 16 bits is dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8;
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  // Little-endian read; the caller must make sure bytes at..at+3 exist.
  return Get16(in, at) | Get16(in, at + 2) << 16;
}

struct Argb {
  int A, R, G, B;
};

// Cairo ARGB32 keeps alpha in the top byte of the native 32-bit word, then R, G and B.
Argb Split(uint32_t p) {
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
          static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// The channels must already be 0..255, because nothing masks them and a larger value would spill
// into the next channel.
uint32_t Pack(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Premultiplied ARGB over black is simply its colour channels.
uint32_t OverBlack(uint32_t p) {
  return p & 0xFFFFFF;
}

uint32_t GlowPixel(uint32_t p) {
  const Argb c = Split(p);
  // A pixel whose brightest channel is below kGlowFloor (12) becomes the key. (11,5,3) turns into
  // 0, while (12,0,0) is kept.
  if (std::max({c.R, c.G, c.B}) < kGlowFloor) return 0;
  return OverBlack(p);
}

uint32_t CutoutPixel(uint32_t p) {
  const Argb c = Split(p);
  if (c.A < 128) return 0;
  // Undoes premultiplication with rounding. For A=128 and R=64: (16320+64)/128 = 128. The min caps
  // rounding overshoot, and A is at least 128 here, so it is never zero.
  const auto straight = [&](int v) { return std::min(255, (v * 255 + c.A / 2) / c.A); };
  const uint32_t rgb = Pack(straight(c.R), straight(c.G), straight(c.B));
  // Pure black is the key; the darkest solid colour the hull may have is (1,1,1).
  return rgb == 0 ? Pack(1, 1, 1) : rgb;
}

uint32_t Convert(uint32_t p, KeyStyle style) {
  switch (style) {
    case KeyStyle::Glow:
      return GlowPixel(p);
    case KeyStyle::Cutout:
      return CutoutPixel(p);
    case KeyStyle::Opaque:
      break;
  }
  // Opaque, and any value the switch does not list, is plain compositing over black.
  return OverBlack(p);
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  // Reads the whole file; an empty file gives an empty vector, which ReadBitmap rejects by its
  // size check.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void BadFile(const std::filesystem::path& path, const std::string& why) {
  throw std::runtime_error(path.string() + ": " + why);
}

}  // namespace

Surface NewSurface(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(width) + " x " +
                             std::to_string(height) + " drawing surface");
  return surface;
}

Context NewContext(cairo_surface_t* surface) {
  Context cr(cairo_create(surface));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a drawing context");
  return cr;
}

RgbImage ToRgb(cairo_surface_t* surface, KeyStyle style) {
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  RgbImage image;
  image.Width = cairo_image_surface_get_width(surface);
  image.Height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  image.Pixels.reserve(static_cast<size_t>(image.Width) * image.Height);
  for (int y = 0; y < image.Height; ++y) {
    // The stride can exceed width*4, so each row start is found from the stride.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image.Width; ++x) image.Pixels.push_back(Convert(row[x], style));
  }
  return image;
}

void WriteBitmap(const RgbImage& image, const std::filesystem::path& path) {
  const int rowBytes = RowBytes(image.Width);
  // Padded row times height. A 5 x 2 image gives 16 * 2 = 32 bytes.
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes) * image.Height;
  std::vector<uint8_t> out;
  out.reserve(kHeadersSize + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // The file-size field: 54 header bytes plus the pixel bytes.
  Put32(out, kHeadersSize + imageBytes);
  Put32(out, 0);
  Put32(out, kHeadersSize);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(image.Width));
  Put32(out, static_cast<uint32_t>(image.Height));  // positive: rows stored bottom-up
  Put16(out, 1);                                    // planes
  Put16(out, 24);                                   // bits per pixel
  Put32(out, 0);                                    // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // Rows go out from the last image row to the first, which matches the positive height.
  for (int y = image.Height - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width; ++x) {
      const uint32_t p = image.At(x, y);
      // Each pixel is stored in the file as B, G, R.
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
    }
    // Zero bytes pad each row up to rowBytes.
    out.resize(out.size() + (rowBytes - image.Width * 3), 0);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  // The stream is checked after close, so a failure while flushing also throws.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

RgbImage ReadBitmap(const std::filesystem::path& path) {
  const std::vector<uint8_t> in = ReadAll(path);
  // At least 54 bytes guarantees that every header field read below is in range.
  if (in.size() < kHeadersSize || in[0] != 'B' || in[1] != 'M') BadFile(path, "not a BMP file");
  const uint32_t offset = Get32(in, 10);
  const auto width = static_cast<int32_t>(Get32(in, 18));
  const auto height = static_cast<int32_t>(Get32(in, 22));
  // A larger info header is accepted; the stored offset, not the header size, locates the pixels.
  if (Get32(in, 14) < kInfoHeaderSize || Get16(in, 28) != 24 || Get32(in, 30) != 0)
    BadFile(path, "not an uncompressed 24-bit BMP");
  // A negative height means the rows are stored top-down. The ±16384 limit keeps the row and size
  // arithmetic below well within range.
  if (width <= 0 || height == 0 || width > 1 << 14 || height > 1 << 14 || height < -(1 << 14))
    BadFile(path, "bad picture size");
  const bool bottomUp = height > 0;
  RgbImage image;
  image.Width = width;
  image.Height = bottomUp ? height : -height;
  const size_t rowBytes = RowBytes(width);
  // Division instead of multiplication avoids overflow while checking that whole padded rows fit
  // after the offset.
  if (offset > in.size() || (in.size() - offset) / rowBytes < static_cast<size_t>(image.Height))
    BadFile(path, "pixel data cut short");
  image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height);
  for (int y = 0; y < image.Height; ++y) {
    // For bottom-up files, output row y comes from file row Height-1-y.
    const size_t row = offset + rowBytes * (bottomUp ? image.Height - 1 - y : y);
    for (int x = 0; x < image.Width; ++x) {
      const size_t at = row + static_cast<size_t>(x) * 3;
      image.Pixels[static_cast<size_t>(y) * image.Width + x] = Pack(in[at + 2], in[at + 1], in[at]);
    }
  }
  return image;
}

}  // namespace assets
