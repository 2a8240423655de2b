/*
 * Drawing helpers shared by the pictures: colour conversion and blending, cairo path and
 * radial-glow builders, and a per-pixel painter that writes image memory directly. Two seeded
 * generators, a xorshift random stream and a value-noise field, give output that depends only on
 * their seeds.
 */
#include "assets/Paint.h"

#include <algorithm>
#include <cmath>

namespace assets {

// Each byte is scaled to 0..1; 0xFF8000 gives R 1, G 128/255 ≈ 0.502 and B 0.
Rgba Hex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// A linear blend of all four channels: t = 0 gives a, t = 1 gives b, and t is not clamped.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t,
          a.A + (b.A - a.A) * t};
}

void SetColor(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A);
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha) {
  SetColor(cr, Hex(rgb, alpha));
}

// The first point starts the path with move_to, the rest join with line_to, and close_path adds
// the edge back to the first point.
void PolygonPath(cairo_t* cr, std::initializer_list<Point> points) {
  bool first = true;
  for (const Point& p : points) {
    if (first)
      cairo_move_to(cr, p.X, p.Y);
    else
      cairo_line_to(cr, p.X, p.Y);
    first = false;
  }
  cairo_close_path(cr);
}

void MirroredPath(cairo_t* cr, std::initializer_list<Point> upper, double axis) {
  bool first = true;
  for (const Point& p : upper) {
    if (first)
      cairo_move_to(cr, p.X, p.Y);
    else
      cairo_line_to(cr, p.X, p.Y);
    first = false;
  }
  // Walking the points backwards with y reflected to 2 * axis - y traces the lower half from tail
  // to nose; with axis 50, y 40 becomes 60.
  for (auto it = std::rbegin(upper); it != std::rend(upper); ++it)
    cairo_line_to(cr, it->X, 2 * axis - it->Y);
  cairo_close_path(cr);
}

cairo_pattern_t* GlowPattern(double cx, double cy, double radius, uint32_t rgb, double peak,
                             double sharpness) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  const Rgba c = Hex(rgb);
  // Thirteen stops at t = 0, 1/12, ..., 1 sample the falloff. With sharpness 2, t = 0.5 gets peak
  // * 0.25, and t = 1 gets exactly 0.
  constexpr int kStops = 12;
  for (int i = 0; i <= kStops; ++i) {
    const double t = static_cast<double>(i) / kStops;
    const double a = peak * std::pow(1.0 - t, sharpness);
    cairo_pattern_add_color_stop_rgba(pattern, t, c.R, c.G, c.B, a);
  }
  // The caller owns the new pattern and must destroy it, as AddGlow does.
  return pattern;
}

void AddGlow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double peak,
             double sharpness) {
  cairo_pattern_t* pattern = GlowPattern(cx, cy, radius, rgb, peak, sharpness);
  // Save and restore confine the additive operator and the glow source to this one fill.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source(cr, pattern);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
}

void PaintPixels(cairo_surface_t* surface, const std::function<Rgba(double, double)>& colour) {
  // Flush before touching the pixels and mark the surface dirty afterwards, so cairo's own drawing
  // and these direct writes stay in step.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const auto byte = [](double v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which may be more than width * 4.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const Rgba c = colour(x + 0.5, y + 0.5);
      const double a = std::clamp(c.A, 0.0, 1.0);
      // Stores premultiplied alpha, red, green and blue in one 32-bit word; colour (1, 0.5, 0,
      // 0.5) gives 128, 128, 64, 0.
      row[x] = byte(a) << 24 | byte(c.R * a) << 16 | byte(c.G * a) << 8 | byte(c.B * a);
    }
  }
  cairo_surface_mark_dirty(surface);
}

uint32_t PaintRandom::Next() {
  // xorshift32: tiny, fast and the same everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Hashes the integer corner with the seed, so equal inputs always give equal values. The low 24
// bits divided by 16777215 span 0 to 1 inclusive.
double NoiseField::Lattice(int x, int y) const {
  uint32_t h =
      seed_ ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0;
}

double NoiseField::At(double x, double y) const {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // Smoothstep easing keeps the slope at zero at every corner, so cells join without creases; at
  // integer x and y the result is exactly Lattice(x, y).
  const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double tx = smooth(x - fx), ty = smooth(y - fy);
  const double top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
  const double bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Octaves are weighted 0.5, 0.25 and so on, and the sum is divided by their total (0.875 for
// three), which keeps the result in 0..1. Each octave scales the coordinates by 2.03 and offsets
// them. octaves must be at least 1, or total stays 0 and 0 is divided by 0.
double NoiseField::Fractal(double x, double y, int octaves) const {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += At(x, y) * amplitude;
    total += amplitude;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
    amplitude *= 0.5;
  }
  return sum / total;
}

}  // namespace assets
