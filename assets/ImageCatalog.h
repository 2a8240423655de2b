#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/Bitmap.h"

namespace assets {

// A rectangle the game cuts out of a bitmap, with its pivot, as the contact sheet
// outlines it; all in bitmap pixels.
struct SheetCell {
  std::string Name;
  int Left, Top, Right, Bottom;
  double PivotX, PivotY;
};

// One bitmap of the game: how it is drawn and keyed, its cells, and the colours the
// game tints it with (empty when it is drawn as it is).
struct ImageEntry {
  std::string File;  // relative to the run folder, e.g. "image/ball.bmp"
  KeyStyle Style;
  Surface (*Draw)();
  std::vector<SheetCell> Cells;
  std::vector<uint32_t> Tints;  // ARGB
};

// Every bitmap, in the order the contact sheet shows them.
std::vector<ImageEntry> ImageCatalog();

}  // namespace assets
