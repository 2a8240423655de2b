#pragma once

#include <string_view>

#include "assets/Bitmap.h"

namespace assets {

// The bitmap font: 42 cells of 14 x 20 pixels, 14 to a row, in this order.
inline constexpr std::string_view kFontChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?0123456789-._/";
inline constexpr int kFontCellWidth = 14;
inline constexpr int kFontCellHeight = 20;
inline constexpr int kFontCharsPerRow = 14;
inline constexpr int kFontWidth = kFontCellWidth * kFontCharsPerRow;
inline constexpr int kFontHeight = kFontCellHeight * 3;

// White bold glyphs on transparent black, each kept inside its own cell.
Surface DrawFont();

}  // namespace assets
