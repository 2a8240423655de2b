#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/SXSceneEx.h"

namespace engine {

// Text in the bitmap font: one sprite per character, the glyphs cut from a
// grid of equal cells in the order of the character set.
class TPrintString {
 public:
  TPrintString(platform::TDGCarad& DGCarad, TSxSceneEx& Scene);

  // Spacing becomes CellWidth; the texture stays with whoever loaded it.
  void SetFont(TDGTexture* Texture, int32_t CellWidth, int32_t CellHeight, int32_t CharsPerRow,
               std::string_view Chars);

  // Align: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 centred
  // on Position; any other code puts every glyph at (0, 0). Characters that
  // the font lacks draw nothing but keep their place.
  void Print(std::string_view Text, TVector2 Position, uint8_t Align, int32_t Blend, uint32_t Color,
             float ScaleX, float ScaleY, uint8_t Filter, bool Overlay, float Z);

  TDGTexture* Texture = nullptr;
  int32_t CellWidth = 0;
  int32_t CellHeight = 0;
  int32_t CharsPerRow = 0;
  std::string Chars;
  int32_t Spacing = 0;

 private:
  TVector2 GlyphPosition(int32_t Index, int32_t Length, TVector2 Position, uint8_t Align,
                         float ScaleX, float ScaleY) const;

  // The display the text is for; everything is drawn through the scene today.
  [[maybe_unused]] platform::TDGCarad& DGCarad;
  TSxSceneEx& Scene;
  // Each character's cell in Chars (its first place there), -1 where the font
  // lacks it; made by SetFont. The pause screen alone prints a few hundred
  // characters a frame.
  std::array<int32_t, 256> CellOfChar{};
};

}  // namespace engine
