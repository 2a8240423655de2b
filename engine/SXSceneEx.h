#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/MathPack.h"
#include "platform/video/DGCarad.h"
#include "platform/video/SXScene.h"

namespace engine {

using platform::TDGTexture;
using platform::TRect;
using platform::TVector2;

// The game's sprite scene: every picture is a cell of a texture, placed by
// its pivot, scaled, mirrored, turned, tinted and blended.
class TSxSceneEx : public platform::TSXScene {
 public:
  using platform::TSXScene::TSXScene;

  // Sampling for draws that leave it to the player's setting (Filter 2).
  bool DefaultFilter = false;

  // Filter: 0 point, 1 bilinear, anything else DefaultFilter. Overlay quads
  // are drawn after everything else in call order. Angle in radians,
  // clockwise on screen; a negative scale mirrors about the pivot.
  void DrawSprite(TDGTexture* Texture, TRect SrcRect, TVector2 Center, TVector2 Position,
                  int32_t Blend, uint32_t Color, float ScaleX, float ScaleY, float Angle,
                  uint8_t Filter, bool Overlay, float Z);
  // A plain band Width pixels across, centred on the segment From-To.
  void DrawBeam(TVector2 From, TVector2 To, float Width, int32_t Blend, uint32_t Color,
                uint8_t Filter, bool Overlay, float Z);

 private:
  bool FilterFlag(uint8_t Filter) const;
};

// One named cell: a rectangle of a texture with its pivot.
struct TDGTexName {
  std::string Name;
  int32_t Number;
  TDGTexture* Texture;
  TRect Rect;
  TVector2 Center;
};

// An object's own cells, registered once and drawn by name and number.
class TDGTexNameList {
 public:
  explicit TDGTexNameList(TSxSceneEx& Scene) : Scene(Scene) {}

  void Clear() { Names.clear(); }
  // Keeps an existing record of the same name and number unchanged.
  void AddCell(std::string_view Name, int32_t Number, TDGTexture* Texture, TRect Rect,
               TVector2 Center);
  // False, with no texture, an empty rectangle and pivot (0, 0), when the key is unknown.
  bool GetCell(std::string_view Name, int32_t Number, TDGTexture*& Texture, TRect& Rect,
               TVector2& Center) const;
  TDGTexture* GetTexture(std::string_view Name, int32_t Number) const;
  // An unknown key draws a quad of no area: nothing is seen.
  void DrawCell(std::string_view Name, int32_t Number, TVector2 Position, int32_t Blend,
                uint32_t Color, float ScaleX, float ScaleY, float Angle, uint8_t Filter,
                bool Overlay, float Z);

  // For a cell drawn many times in a frame: found once (nullptr when the key
  // is unknown), then drawn as DrawCell by name draws it. Valid until the
  // next AddCell or Clear.
  const TDGTexName* Find(std::string_view Name, int32_t Number) const;
  void DrawCell(const TDGTexName* Cell, TVector2 Position, int32_t Blend, uint32_t Color,
                float ScaleX, float ScaleY, float Angle, uint8_t Filter, bool Overlay, float Z);

 private:
  TSxSceneEx& Scene;
  std::vector<TDGTexName> Names;
};

}  // namespace engine
