/*
 * Draws text in a bitmap font. SetFont records the cell grid and builds a byte-to-cell table.
 * Print looks up each byte, cuts its cell out of the texture and sends it to the scene as one
 * sprite, placed by GlyphPosition from its index and the text's length.
 */
#include "engine/PrintString.h"

namespace engine {

TPrintString::TPrintString(platform::TDGCarad& DGCarad, TSxSceneEx& Scene)
    : DGCarad(DGCarad), Scene(Scene) {
  CellOfChar.fill(-1);
}

void TPrintString::SetFont(TDGTexture* Texture, int32_t CellWidth, int32_t CellHeight,
                           int32_t CharsPerRow, std::string_view Chars) {
  this->Texture = Texture;
  this->CellWidth = CellWidth;
  this->CellHeight = CellHeight;
  this->CharsPerRow = CharsPerRow;
  this->Chars = Chars;
  Spacing = CellWidth;
  CellOfChar.fill(-1);
  // Walks Chars backwards so that a repeated character keeps its first place: for "ABA", 'A' is
  // set to 2, then to 0.
  for (size_t k = Chars.size(); k-- > 0;) {
    CellOfChar[static_cast<unsigned char>(Chars[k])] = static_cast<int32_t>(k);
  }
}

TVector2 TPrintString::GlyphPosition(int32_t Index, int32_t Length, TVector2 Position,
                                     uint8_t Align, float ScaleX, float ScaleY) const {
  // Index counts from 0 here: the i-th character of the text is Index i - 1.
  const double adv = static_cast<double>(Spacing) * ScaleX;
  // With Spacing 8 and ScaleX 2, adv is 16, and glyph 3 starts 48 right of Position. Right-aligned
  // in a 5-character text it starts at (3 - 5) * 16 = -32, so with Spacing left at CellWidth the
  // last glyph ends at Position.X.
  const double fromLeft = Position.X + Index * adv;
  const double fromRight = Position.X + (Index - Length) * adv;
  const double aboveBottom = Position.Y - static_cast<double>(ScaleY) * CellHeight;
  switch (Align) {
    case 0:
      return {static_cast<float>(fromLeft), Position.Y};
    case 1:
      return {static_cast<float>(fromRight), Position.Y};
    case 2:
      return {static_cast<float>(fromLeft), static_cast<float>(aboveBottom)};
    case 3:
      return {static_cast<float>(fromRight), static_cast<float>(aboveBottom)};
    case 4:
      // Centred: a 4-glyph text starts two advances left of Position and half a scaled cell above
      // it.
      return {static_cast<float>(Position.X + (Index - Length / 2.0) * adv),
              static_cast<float>(Position.Y - static_cast<double>(ScaleY) * CellHeight / 2.0)};
    default:
      return {0, 0};
  }
}

void TPrintString::Print(std::string_view Text, TVector2 Position, uint8_t Align, int32_t Blend,
                         uint32_t Color, float ScaleX, float ScaleY, uint8_t Filter, bool Overlay,
                         float Z) {
  if (CharsPerRow <= 0) return;  // no font yet
  const auto length = static_cast<int32_t>(Text.size());
  for (int32_t i = 0; i < length; ++i) {
    const int32_t cell = CellOfChar[static_cast<unsigned char>(Text[i])];
    if (cell < 0) continue;
    // Cell 13 in a grid of 8x12 cells, 10 per row, is row 1, column 3: left 24, top 12.
    const int32_t left = cell % CharsPerRow * CellWidth;
    const int32_t top = cell / CharsPerRow * CellHeight;
    Scene.DrawSprite(Texture, {left, top, left + CellWidth, top + CellHeight}, {0, 0},
                     GlyphPosition(i, length, Position, Align, ScaleX, ScaleY), Blend, Color,
                     ScaleX, ScaleY, 0, Filter, Overlay, Z);
  }
}

}  // namespace engine
