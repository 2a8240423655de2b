#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A bitmap file's picture: 0xAARRGGBB values row by row from the top.
struct TBitmapPixels {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};

// Pictures larger than this on either side are refused before anything is
// allocated for them; the game's largest bitmap is 640 pixels wide.
inline constexpr int32_t BmpMaxSide = 8192;

// Decodes the bytes of a BMP file. Returns false, with the reason in Error,
// for anything that is not a readable bitmap of a sane size.
bool DecodeBmp(std::span<const uint8_t> Bytes, TBitmapPixels& Out, std::string& Error);

}  // namespace platform
