#include "platform/video/PictureArea.h"

#include <cmath>

#include "platform/video/DGCarad.h"

namespace platform {

namespace {

// A quad clipped by four lines has at most eight corners.
struct TPolygon {
  std::array<TPicturePoint, 8> Points;
  size_t Size = 0;
  void Add(TPicturePoint P) { Points[Size++] = P; }
  const TPicturePoint& operator[](size_t I) const { return Points[I]; }
};

// One step of clipping a convex polygon: keeps the side of a line where
// Inside(p) >= 0; Inside is linear, so the crossing lies where it is 0.
template <typename F>
TPolygon ClipTo(const TPolygon& Polygon, F Inside) {
  TPolygon kept;
  for (size_t i = 0; i < Polygon.Size; ++i) {
    const TPicturePoint& a = Polygon[i];
    const TPicturePoint& b = Polygon[(i + 1) % Polygon.Size];
    const double da = Inside(a), db = Inside(b);
    if (da >= 0) kept.Add(a);
    if ((da >= 0) != (db >= 0)) {
      const double t = da / (da - db);
      kept.Add({a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)});
    }
  }
  return kept;
}

}  // namespace

double AreaOnPicture(const std::array<TPicturePoint, 4>& Quad) {
  // Round the outline: the strip's corners 0, 1, 3, 2.
  TPolygon polygon;
  for (size_t i : {0, 1, 3, 2}) polygon.Add(Quad[i]);
  const auto w = static_cast<double>(BackBufferWidth), h = static_cast<double>(BackBufferHeight);
  polygon = ClipTo(polygon, [](const TPicturePoint& P) { return P.X; });
  polygon = ClipTo(polygon, [w](const TPicturePoint& P) { return w - P.X; });
  polygon = ClipTo(polygon, [](const TPicturePoint& P) { return P.Y; });
  polygon = ClipTo(polygon, [h](const TPicturePoint& P) { return h - P.Y; });
  double twice = 0;
  for (size_t i = 0; i < polygon.Size; ++i) {
    const TPicturePoint& a = polygon[i];
    const TPicturePoint& b = polygon[(i + 1) % polygon.Size];
    twice += a.X * b.Y - b.X * a.Y;
  }
  return std::abs(twice) / 2;
}

}  // namespace platform
