#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "assets/Bitmap.h"

namespace assets {

// Small drawing helpers shared by the pictures.

struct Point {
  double X, Y;
};

// A colour with its own coverage, channels in 0..1, not premultiplied.
struct Rgba {
  double R = 0, G = 0, B = 0, A = 0;
};

// 0xRRGGBB as a colour of the given opacity.
Rgba Hex(uint32_t rgb, double alpha = 1.0);
Rgba Mix(const Rgba& a, const Rgba& b, double t);

void SetColor(cairo_t* cr, const Rgba& c);
void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);

// A closed path through the points.
void PolygonPath(cairo_t* cr, std::initializer_list<Point> points);

// A closed path symmetric about the horizontal line y = axis: the points describe
// the upper half from the nose back to the tail; the lower half is their mirror.
void MirroredPath(cairo_t* cr, std::initializer_list<Point> upper, double axis);

// A radial glow about (cx, cy) whose opacity falls as (1 - r/radius)^sharpness and
// reaches exactly zero at the radius.
cairo_pattern_t* GlowPattern(double cx, double cy, double radius, uint32_t rgb, double peak,
                             double sharpness);

// Adds a glow to the picture (additive, so glows pile up into white-hot cores).
void AddGlow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double peak,
             double sharpness = 2.0);

// Fills every pixel of the surface from a function of the pixel's centre; the result
// replaces what was there.
void PaintPixels(cairo_surface_t* surface, const std::function<Rgba(double, double)>& colour);

// A repeatable random sequence for the pictures, the same on every build.
class PaintRandom {
 public:
  explicit PaintRandom(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next();
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // 0..1
  double Signed() { return Unit() * 2.0 - 1.0; }                // -1..1
  double Range(double low, double high) { return low + (high - low) * Unit(); }

 private:
  uint32_t state_;
};

// Smooth value noise over the plane, in 0..1; Fractal sums octaves for turbulence.
class NoiseField {
 public:
  explicit NoiseField(uint32_t seed) : seed_(seed) {}
  double At(double x, double y) const;
  double Fractal(double x, double y, int octaves) const;

 private:
  double Lattice(int x, int y) const;
  uint32_t seed_;
};

}  // namespace assets
