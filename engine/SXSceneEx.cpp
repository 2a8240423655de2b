/*
 * Turns sprites, beams and named cells into four-vertex polygons for the scene, pushing nothing
 * while DGCarad.PictureSeen is false. DrawSprite maps the source rectangle to texture coordinates
 * and builds the quad's corners as offsets from Position, turning them only when scaled or
 * rotated, then hands the quad to PushPolygon. DrawBeam builds an untextured strip between two
 * points. TDGTexNameList keeps named, numbered cells and draws them through DrawSprite.
 */
#include "engine/SXSceneEx.h"

#include <cmath>
#include <utility>

#include "platform/system/Extended.h"

namespace engine {

namespace {

// A corner's offset from the sprite's position, kept in extended precision until Vertex rounds it
// to float.
struct TCorner {
  platform::Extended X, Y;
};

// Rotates C about the origin: (1, 0) with Cos 0 and Sin 1 gives (0, 1).
TCorner Turn(TCorner C, platform::Extended Cos, platform::Extended Sin) {
  return {C.X * Cos - C.Y * Sin, C.X * Sin + C.Y * Cos};
}

platform::TSXVertex Vertex(TCorner C, uint32_t Color, float U, float V) {
  return {static_cast<float>(C.X), static_cast<float>(C.Y), Color, 0, U, V};
}

// Cell names are a few letters, looked up for every sprite of a frame (the
// starfield alone draws a hundred and twenty-eight): compared where they are,
// not through a call to the library's comparison.
bool SameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    if (A[i] != B[i]) return false;
  }
  return true;
}

}  // namespace

// 0 turns filtering off and 1 turns it on; any other value, such as 2, takes DefaultFilter.
bool TSxSceneEx::FilterFlag(uint8_t Filter) const {
  if (Filter == 0) return false;
  if (Filter == 1) return true;
  return DefaultFilter;
}

void TSxSceneEx::DrawSprite(TDGTexture* Texture, TRect SrcRect, TVector2 Center, TVector2 Position,
                            int32_t Blend, uint32_t Color, float ScaleX, float ScaleY, float Angle,
                            uint8_t Filter, bool Overlay, float Z) {
  float uL = 0, vT = 0, uR = 1, vB = 1;
  if (Texture != nullptr) {
    const auto W = static_cast<float>(Texture->Width());
    const auto H = static_cast<float>(Texture->Height());
    // Pixels become 0..1 fractions: columns 16..32 of a 64-wide texture give u 0.25 to 0.5.
    // Without a texture the whole 0..1 range stays.
    uL = SrcRect.Left / W;
    vT = SrcRect.Top / H;
    uR = SrcRect.Right / W;
    vB = SrcRect.Bottom / H;
  }
  // The texture is read all the same (a freed one is caught here, seen or
  // not); the corners are worked out only for a picture somebody sees.
  if (!DGCarad.PictureSeen) return;
  const platform::Extended w = SrcRect.Right - SrcRect.Left;
  const platform::Extended h = SrcRect.Bottom - SrcRect.Top;
  platform::Extended cx = Center.X, cy = Center.Y;
  TCorner c00, c10, c01, c11;
  // Unscaled and unrotated: the corners are the rectangle shifted so that Center lands on
  // Position, with no trigonometry.
  if (ScaleX == 1 && ScaleY == 1 && Angle == 0) {
    c00 = {-cx, -cy};
    c11 = {w - cx, h - cy};
    c10 = {c11.X, c00.Y};
    c01 = {c00.X, c11.Y};
  } else {
    platform::Extended sx = ScaleX, sy = ScaleY, a = Angle;
    // A negative scale becomes positive: the u ends swap, the pivot is measured from the other
    // edge (w 32 and Center.X 8 give 24), and the angle's sign flips.
    if (sx < 0) {
      std::swap(uL, uR);
      cx = w - cx;
      sx = -sx;
      a = -a;
    }
    // The same for a negative vertical scale; with both scales negative the angle flips twice and
    // is unchanged.
    if (sy < 0) {
      std::swap(vT, vB);
      cy = h - cy;
      sy = -sy;
      a = -a;
    }
    // Corner offsets before turning: w 32, Center.X 8 and scale 2 give x0 -16 and x1 48.
    const platform::Extended x0 = -cx * sx, y0 = -cy * sy;
    const platform::Extended x1 = w * sx + x0, y1 = h * sy + y0;
    // In double: the corners end up as floats, and the picture comes out the
    // same to within a hair of a pixel at a fraction of the cost.
    const platform::Extended cosA = std::cos(static_cast<double>(a));
    const platform::Extended sinA = std::sin(static_cast<double>(a));
    c00 = Turn({x0, y0}, cosA, sinA);
    c10 = Turn({x1, y0}, cosA, sinA);
    c01 = Turn({x0, y1}, cosA, sinA);
    c11 = Turn({x1, y1}, cosA, sinA);
  }
  // Vertices go top-left, top-right, bottom-left, bottom-right.
  PushPolygon({Position,
               Z,
               {Vertex(c00, Color, uL, vT), Vertex(c10, Color, uR, vT), Vertex(c01, Color, uL, vB),
                Vertex(c11, Color, uR, vB)},
               Texture,
               Blend,
               FilterFlag(Filter),
               Overlay});
}

void TSxSceneEx::DrawBeam(TVector2 From, TVector2 To, float Width, int32_t Blend, uint32_t Color,
                          uint8_t Filter, bool Overlay, float Z) {
  // Unlike DrawSprite, nothing is read before this early return.
  if (!DGCarad.PictureSeen) return;
  const platform::Extended dX = To.X - From.X, dY = To.Y - From.Y;
  const platform::Extended L = platform::Sqrt(dX * dX + dY * dY);
  // From (0, 0) to (3, 4) gives L 5, cos 0.6 and sin 0.8.
  const platform::Extended a = platform::Atan2(dY, dX);
  const platform::Extended cosA = platform::Cos(a), sinA = platform::Sin(a);
  // The strip runs L along the line from From, with half the width on each side: a width of 4
  // spans 2 either way.
  const platform::Extended half = Width / 2.0L;
  PushPolygon({From,
               Z,
               {Vertex(Turn({0, -half}, cosA, sinA), Color, 0, 0),
                Vertex(Turn({L, -half}, cosA, sinA), Color, 1, 0),
                Vertex(Turn({0, half}, cosA, sinA), Color, 0, 1),
                Vertex(Turn({L, half}, cosA, sinA), Color, 1, 1)},
               nullptr,
               Blend,
               FilterFlag(Filter),
               Overlay});
}

// ---------------------------------------------------------------------------

const TDGTexName* TDGTexNameList::Find(std::string_view Name, int32_t Number) const {
  // Compares the number first, then the name; the first record matching both wins.
  for (const TDGTexName& record : Names) {
    if (record.Number == Number && SameName(record.Name, Name)) return &record;
  }
  return nullptr;
}

void TDGTexNameList::AddCell(std::string_view Name, int32_t Number, TDGTexture* Texture, TRect Rect,
                             TVector2 Center) {
  // A name and number already present keep their first cell, and the new one is dropped without
  // notice.
  if (Find(Name, Number) != nullptr) return;
  Names.push_back({std::string(Name), Number, Texture, Rect, Center});
}

bool TDGTexNameList::GetCell(std::string_view Name, int32_t Number, TDGTexture*& Texture,
                             TRect& Rect, TVector2& Center) const {
  const TDGTexName* record = Find(Name, Number);
  // Not found: the outputs are set to no texture, an empty rectangle and pivot (0, 0).
  if (record == nullptr) {
    Texture = nullptr;
    Rect = {0, 0, 0, 0};
    Center = {0, 0};
    return false;
  }
  Texture = record->Texture;
  Rect = record->Rect;
  Center = record->Center;
  return true;
}

TDGTexture* TDGTexNameList::GetTexture(std::string_view Name, int32_t Number) const {
  const TDGTexName* record = Find(Name, Number);
  return record != nullptr ? record->Texture : nullptr;
}

void TDGTexNameList::DrawCell(std::string_view Name, int32_t Number, TVector2 Position,
                              int32_t Blend, uint32_t Color, float ScaleX, float ScaleY,
                              float Angle, uint8_t Filter, bool Overlay, float Z) {
  // Looks the cell up on every call; the other overload takes a record found beforehand.
  DrawCell(Find(Name, Number), Position, Blend, Color, ScaleX, ScaleY, Angle, Filter, Overlay, Z);
}

void TDGTexNameList::DrawCell(const TDGTexName* Cell, TVector2 Position, int32_t Blend,
                              uint32_t Color, float ScaleX, float ScaleY, float Angle,
                              uint8_t Filter, bool Overlay, float Z) {
  // An unknown cell: no texture, an empty rectangle, pivot (0, 0), as GetCell gives.
  TDGTexture* texture = Cell != nullptr ? Cell->Texture : nullptr;
  const TRect rect = Cell != nullptr ? Cell->Rect : TRect{0, 0, 0, 0};
  const TVector2 center = Cell != nullptr ? Cell->Center : TVector2{0, 0};
  // A null cell still reaches DrawSprite, where the zero-size rectangle gives a quad of zero size.
  Scene.DrawSprite(texture, rect, center, Position, Blend, Color, ScaleX, ScaleY, Angle, Filter,
                   Overlay, Z);
}

}  // namespace engine
