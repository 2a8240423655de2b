#include "platform/system/BmpDecoder.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct TSurfaceFree {
  void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};
using TSurface = std::unique_ptr<SDL_Surface, TSurfaceFree>;

int32_t Le32(std::span<const uint8_t> Bytes, size_t At) {
  return static_cast<int32_t>(uint32_t{Bytes[At]} | uint32_t{Bytes[At + 1]} << 8 |
                              uint32_t{Bytes[At + 2]} << 16 | uint32_t{Bytes[At + 3]} << 24);
}

// The size in the header, checked before SDL allocates a surface of it: a
// damaged file must not ask for gigabytes.
bool SaneSize(std::span<const uint8_t> Bytes, std::string& Error) {
  constexpr size_t InfoHeaderEnd = 26;
  if (Bytes.size() < InfoHeaderEnd || Bytes[0] != 'B' || Bytes[1] != 'M') {
    Error = "not a BMP file";
    return false;
  }
  const int32_t headerSize = Le32(Bytes, 14);
  int64_t w = 0, h = 0;
  if (headerSize == 12) {  // the old OS/2 header: 16-bit sizes
    w = Bytes[18] | Bytes[19] << 8;
    h = Bytes[20] | Bytes[21] << 8;
  } else {
    w = Le32(Bytes, 18);
    h = std::llabs(static_cast<int64_t>(Le32(Bytes, 22)));
  }
  if (w <= 0 || h <= 0 || w > BmpMaxSide || h > BmpMaxSide) {
    Error = "unsupported picture size " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  return true;
}

int32_t Le16(std::span<const uint8_t> Bytes, size_t At) {
  return Bytes[At] | Bytes[At + 1] << 8;
}

// The plain kind every picture of the game is, uncompressed 24-bit rows
// padded to four bytes, decoded straight into the pixels: SDL's way makes two
// whole copies first, which the first picture waits for. False, with nothing
// decoded, for any other kind or a file too short for its rows.
bool DecodePlain24(std::span<const uint8_t> Bytes, TBitmapPixels& Out) {
  constexpr size_t InfoHeaderEnd = 54;
  if (Bytes.size() < InfoHeaderEnd || Le32(Bytes, 14) < 40 || Le16(Bytes, 26) != 1 ||
      Le16(Bytes, 28) != 24 || Le32(Bytes, 30) != 0) {
    return false;
  }
  const int64_t width = Le32(Bytes, 18), height = Le32(Bytes, 22);
  const int64_t rows = std::llabs(height);
  const int64_t offset = static_cast<uint32_t>(Le32(Bytes, 10));
  const int64_t stride = (width * 3 + 3) / 4 * 4;
  if (offset < static_cast<int64_t>(InfoHeaderEnd) ||
      offset + stride * rows > static_cast<int64_t>(Bytes.size())) {
    return false;
  }
  Out.Width = static_cast<int>(width);
  Out.Height = static_cast<int>(rows);
  Out.Pixels.resize(static_cast<size_t>(width * rows));
  for (int64_t y = 0; y < rows; ++y) {
    // Bottom-up unless the height is negative.
    const int64_t fileRow = height > 0 ? rows - 1 - y : y;
    const uint8_t* in = Bytes.data() + offset + fileRow * stride;
    uint32_t* out = Out.Pixels.data() + y * width;
    for (int64_t x = 0; x < width; ++x, in += 3) {
      out[x] = 0xFF000000u | uint32_t{in[2]} << 16 | uint32_t{in[1]} << 8 | in[0];
    }
  }
  return true;
}

}  // namespace

bool DecodeBmp(std::span<const uint8_t> Bytes, TBitmapPixels& Out, std::string& Error) {
  if (!SaneSize(Bytes, Error)) return false;
  if (DecodePlain24(Bytes, Out)) return true;
  SDL_RWops* source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
  const TSurface loaded(source != nullptr ? SDL_LoadBMP_RW(source, 1) : nullptr);
  if (!loaded) {
    Error = SDL_GetError();
    return false;
  }
  const TSurface argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) {
    Error = SDL_GetError();
    return false;
  }
  Out.Width = argb->w;
  Out.Height = argb->h;
  Out.Pixels.resize(static_cast<size_t>(Out.Width) * Out.Height);
  SDL_LockSurface(argb.get());
  for (int y = 0; y < Out.Height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<ptrdiff_t>(y) * argb->pitch);
    // A bitmap without a colour key is opaque everywhere.
    for (int x = 0; x < Out.Width; ++x) Out.Pixels[y * Out.Width + x] = row[x] | 0xFF000000u;
  }
  SDL_UnlockSurface(argb.get());
  return true;
}

}  // namespace platform
