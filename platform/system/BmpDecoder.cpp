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

}  // namespace

bool DecodeBmp(std::span<const uint8_t> Bytes, TBitmapPixels& Out, std::string& Error) {
  if (!SaneSize(Bytes, Error)) return false;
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
