#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/DGCarad.h"

namespace testing_support {

inline constexpr char FontChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?0123456789-._/";

// How many pixels of a glyph cell disagree between the font (opaque, bright
// texel) and the picture (bright pixel) at (X, Y).
inline int GlyphMismatches(const std::vector<uint32_t>& Picture, const platform::TDGTexture& Font,
                           int Cell, int X, int Y) {
  const int cellX = Cell % 14 * 14, cellY = Cell / 14 * 20;
  int mismatches = 0;
  for (int dy = 0; dy < 20; ++dy) {
    for (int dx = 0; dx < 14; ++dx) {
      const uint32_t texel = Font.Pixels()[(cellY + dy) * Font.Width() + cellX + dx];
      const bool ink = (texel >> 24) != 0 && (texel & 0xFF) > 128;
      const uint32_t pixel = Picture[(Y + dy) * platform::BackBufferWidth + X + dx];
      mismatches += ink != ((pixel & 0xFF) > 128);
    }
  }
  return mismatches;
}

// Reads the picture back as text: for each place of a line of Length
// characters at (X, Y), the glyph of the font that fits best, or a space
// where nothing is drawn.
inline std::string ReadLine(const std::vector<uint32_t>& Picture, const platform::TDGTexture& Font,
                            int X, int Y, int Length) {
  std::string text;
  for (int i = 0; i < Length; ++i) {
    int best = -1, bestMismatches = 0;
    int lit = 0;
    for (int dy = 0; dy < 20; ++dy) {
      for (int dx = 0; dx < 14; ++dx) {
        lit += (Picture[(Y + dy) * platform::BackBufferWidth + X + i * 14 + dx] & 0xFF) > 128;
      }
    }
    if (lit == 0) {
      text += ' ';
      continue;
    }
    for (int cell = 0; cell < 42; ++cell) {
      const int mismatches = GlyphMismatches(Picture, Font, cell, X + i * 14, Y);
      if (best < 0 || mismatches < bestMismatches) {
        best = cell;
        bestMismatches = mismatches;
      }
    }
    text += FontChars[best];
  }
  return text;
}

}  // namespace testing_support
