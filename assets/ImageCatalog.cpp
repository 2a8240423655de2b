#include "assets/ImageCatalog.h"

#include "assets/FontImage.h"

namespace assets {

namespace {

std::vector<SheetCell> FontCells() {
  std::vector<SheetCell> cells;
  for (size_t i = 0; i < kFontChars.size(); ++i) {
    const int left = static_cast<int>(i) % kFontCharsPerRow * kFontCellWidth;
    const int top = static_cast<int>(i) / kFontCharsPerRow * kFontCellHeight;
    cells.push_back({std::string(1, kFontChars[i]), left, top, left + kFontCellWidth,
                     top + kFontCellHeight, 0, 0});
  }
  return cells;
}

}  // namespace

std::vector<ImageEntry> ImageCatalog() {
  return {
      {"image/character.bmp", KeyStyle::Glow, DrawFont, FontCells(), {0xFFFFFFFF, 0xFFFFC040}},
  };
}

}  // namespace assets
