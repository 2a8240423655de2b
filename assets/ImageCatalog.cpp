/*
 * Builds the list of every game bitmap with its drawing function, key style, cut-out cells and
 * tint colours. ImageCatalog puts the font, title and star sheets first, then appends the ship,
 * effect and HUD groups in that order, and the vector's order is the order the bitmaps are drawn
 * and written. Cells come from grid helpers (FontCells, Frames), from Whole for one cell covering
 * the bitmap, or are written out by hand where a sheet mixes sizes. Pivots are absolute bitmap
 * coordinates, so the grid helpers add each cell's offset to the pivot they are given.
 */
#include "assets/ImageCatalog.h"

#include "assets/EffectImages.h"
#include "assets/FontImage.h"
#include "assets/HudImages.h"
#include "assets/ShipImages.h"
#include "assets/TitleImage.h"

namespace assets {

namespace {

// Mirrors the layout DrawFont draws with: character i sits at column i % 14 and row i / 14, so '0'
// (index 28) gets left 0 and top 40. Each cell is named by its one character and has its pivot at
// (0, 0).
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

// A row-by-row grid of equal frames named by number.
std::vector<SheetCell> Frames(int count, int perRow, int width, int height, double pivotX,
                              double pivotY) {
  std::vector<SheetCell> cells;
  for (int i = 0; i < count; ++i) {
    // Pivots are shifted by the frame's corner; Frames(4, 4, 32, 16, 24, 8) puts frame 2 at left
    // 64, top 0, with its pivot at (88, 8).
    const int left = i % perRow * width, top = i / perRow * height;
    cells.push_back(
        {std::to_string(i), left, top, left + width, top + height, left + pivotX, top + pivotY});
  }
  return cells;
}

// One cell from (0, 0) to the full size, so the pivot given is already absolute.
SheetCell Whole(const std::string& name, int width, int height, double pivotX, double pivotY) {
  return {name, 0, 0, width, height, pivotX, pivotY};
}

// The bank colours (low, middle, high) of the beam, its charge and the barrier.
constexpr uint32_t kBankLow = 0xFFFF7F7F, kBankMiddle = 0xFFFFFF7F, kBankHigh = 0xFF7F7FFF;

// An empty tint list, as for the bomb, means the bitmap is used as drawn; the rest list the
// colours the game tints them with.
std::vector<ImageEntry> EffectEntries() {
  return {
      {"image/ring0.bmp",
       KeyStyle::Glow,
       DrawRing0,
       {Whole("Ring 0", 64, 64, 32, 32)},
       {0xFFFFFFFF, 0xFFFF3F3F, 0xFFFFFF00, 0xFF00FFFF, 0xFF7FFFFF}},
      {"image/ring1.bmp",
       KeyStyle::Glow,
       DrawRing1,
       {Whole("Ring 1", 64, 64, 32, 32)},
       {0xFFFFAF3F, 0xFFCFFFCF, 0xFFBFBFFF, kBankLow, kBankHigh}},
      {"image/ball.bmp",
       KeyStyle::Glow,
       DrawBall,
       {Whole("Ball", 32, 32, 16, 16)},
       {kBankLow, kBankMiddle, kBankHigh, 0xAF7F7FFF, 0xFFBFBFFF, 0xFFFFFF7F}},
      {"image/bomb.bmp", KeyStyle::Glow, DrawBomb, Frames(16, 4, 64, 64, 32, 32), {}},
      {"image/shotmark.bmp",
       KeyStyle::Glow,
       DrawShotMark,
       Frames(4, 4, 32, 16, 24, 8),
       {0x7F00FF00, 0x7FFFFF00, 0x7FFF7F3F, 0x7F00FFFF}},
      {"image/shot.bmp",
       KeyStyle::Glow,
       DrawShot,
       {Whole("NormalShot", 24, 3, 12, 1)},
       {0xFF00FF00, 0xFF00FFFF, 0xFFFFFF00, 0xFFFF7F3F}},
      {"image/shotlight.bmp",
       KeyStyle::Glow,
       DrawShotLight,
       {Whole("ShotLight", 16, 16, 2, 8)},
       {0xFFCFFFCF}},
      {"image/blaster.bmp",
       KeyStyle::Glow,
       DrawBlaster,
       {Whole("Blaster", 256, 64, 0, 32)},
       {kBankLow, kBankMiddle, kBankHigh}},
  };
}

// The barrier draws a growing copy of the fighter in the bank colour.
std::vector<ImageEntry> ShipEntries() {
  // The fighter's tints have the same values as the three bank colours. Enemy cells take their
  // sizes from the constants the drawing code uses, so a change to a ship's size carries over to
  // its cell.
  return {
      {"image/fighter.bmp",
       KeyStyle::Cutout,
       DrawFighter,
       {Whole("Fighter", kFighterWidth, kFighterHeight, 10, 19)},
       {0xFFFF7F7F, 0xFFFFFF7F, 0xFF7F7FFF}},
      {"image/enemy0.bmp",
       KeyStyle::Cutout,
       DrawEnemy0,
       {Whole("Enemy 0", kEnemy0Width, kEnemy0Height, 11, 17.5)},
       {}},
      {"image/enemy1.bmp",
       KeyStyle::Cutout,
       DrawEnemy1,
       {Whole("Enemy 1", kEnemy1Width, kEnemy1Height, 10, 20.5)},
       {}},
      {"image/enemy2.bmp",
       KeyStyle::Cutout,
       DrawEnemy2,
       {Whole("Enemy 2", kEnemy2Width, kEnemy2Height, 26, 22.5)},
       {}},
      {"image/enemy3.bmp",
       KeyStyle::Cutout,
       DrawEnemy3,
       {Whole("Enemy 3", kEnemy3Width, kEnemy3Height, 14, 14)},
       {}},
  };
}

// The status cells trace DrawStatus's layout. The window is 107 x 46, and the shield bar is drawn
// at y 48 with height 6, so its cell ends at 54. The energy bar runs from 56 to 60, and the error
// stripes cover x 60 to 84. Each pivot sits on its cell's top-left corner.
std::vector<ImageEntry> HudEntries() {
  return {
      {"image/radar.bmp",
       KeyStyle::Cutout,
       DrawRadar,
       {Whole("Radar", 64, 16, 32, 8)},
       {0xFF0000FF, 0xFFFFFF00, 0xFFFF0000}},
      {"image/status.bmp",
       KeyStyle::Cutout,
       DrawStatus,
       {{"Window", 0, 0, 107, 46, 0, 0},
        {"Shield", 0, 48, 100, 54, 0, 48},
        {"Energy", 0, 56, 50, 60, 0, 56},
        {"Armor", 112, 48, 120, 56, 112, 48},
        {"ErrMsg", 60, 56, 84, 60, 60, 56}},
       {0xDFFFFFFF, 0xFFBFFFBF, 0xFF7FFF7F, 0xFF7F7FBF}},
      {"image/arealine.bmp",
       KeyStyle::Glow,
       DrawAreaLine,
       {Whole("AreaLine", 200, 200, 100, 100)},
       {0x7D00FF00, 0x7DFFFF00}},
      {"image/sight.bmp",
       KeyStyle::Glow,
       DrawSight,
       {Whole("Sight", 63, 63, 31, 31)},
       {0x7FFFFFFF}},
  };
}

}  // namespace

std::vector<ImageEntry> ImageCatalog() {
  // The title's pivot is the centre (320, 160). The four menu items are 100-pixel strips side by
  // side at y 320, each pivoted on its left edge at mid-height.
  std::vector<ImageEntry> entries = {
      {"image/character.bmp", KeyStyle::Glow, DrawFont, FontCells(), {0xFFBFBFFF, 0xFFBFFFBF}},
      {"image/title.bmp",
       KeyStyle::Opaque,
       DrawTitle,
       {{"Title", 0, 0, 640, 320, 320, 160},
        {"Menu 0", 0, 320, 100, 340, 0, 330},
        {"Menu 1", 100, 320, 200, 340, 100, 330},
        {"Menu 2", 200, 320, 300, 340, 200, 330},
        {"Menu 3", 300, 320, 400, 340, 300, 330},
        {"Copyright", 0, 340, 290, 360, 0, 340},
        {"Cursor", 300, 340, 320, 360, 310, 350},
        {"ShotOnly", 0, 360, 60, 380, 0, 370}},
       {}},
      {"image/star.bmp", KeyStyle::Glow, DrawStars, Frames(4, 4, 16, 16, 8, 8), {}},
  };
  // Moving the entries out of the returned temporaries avoids copying their cell and tint vectors.
  for (ImageEntry& entry : ShipEntries()) entries.push_back(std::move(entry));
  for (ImageEntry& entry : EffectEntries()) entries.push_back(std::move(entry));
  for (ImageEntry& entry : HudEntries()) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace assets
