/*
 * Paints the additive effect sprites procedurally. Most images go through Glowing, which turns a
 * per-pixel brightness function into white with that alpha using PaintPixels. DrawBomb instead
 * computes a full-colour fireball pixel by pixel across a 4 x 4 grid of frames. DrawShotMark
 * strokes Cairo paths and glows frame by frame. Window brings each light to zero before its edge
 * so the glow key leaves no hard rim, and the random and noise sources use constant seeds.
 */
#include "assets/EffectImages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/Paint.h"

namespace assets {

namespace {

double Smoothstep(double edge0, double edge1, double x) {
  // The position is clamped to 0..1 between the edges and eased with 3t²-2t³, so a point halfway
  // gives 0.5.
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Gauss(double x, double sigma) {
  // An unnormalised bell: 1 at x=0 and about 0.61 at x=sigma.
  return std::exp(-(x * x) / (2 * sigma * sigma));
}

// Light that eases to exactly zero over the last pixels before the given distance,
// so no dim tail is cut off by the key as a visible edge.
double Window(double distance, double end, double fade = 4.0) {
  // 1 up to end-fade and 0 from end onward. For end 31.5 and fade 4, the light is full up to 27.5.
  return 1 - Smoothstep(end - fade, end, distance);
}

Rgba Grey(double level) {
  // White whose alpha is the level clamped to 0..1.
  return {1, 1, 1, std::clamp(level, 0.0, 1.0)};
}

Surface Glowing(int width, int height, const std::function<double(double, double)>& light) {
  Surface surface = NewSurface(width, height);
  PaintPixels(surface.get(), [&](double x, double y) { return Grey(light(x, y)); });
  return surface;
}

// Fire from white heat through yellow and orange to deep red and smoke.
Rgba FireColour(double heat) {
  static const Rgba kRamp[] = {
      {0.00, 0.00, 0.00, 1}, {0.22, 0.10, 0.08, 1}, {0.55, 0.14, 0.05, 1}, {0.95, 0.38, 0.08, 1},
      {1.00, 0.68, 0.22, 1}, {1.00, 0.92, 0.62, 1}, {1.00, 1.00, 0.96, 1},
  };
  constexpr int kLast = static_cast<int>(std::size(kRamp)) - 1;
  // Heat spreads across the six gaps between the seven stops. Heat 0.5 gives h=3, i=3 and kRamp[3]
  // exactly; i is capped so that heat 1 gives kRamp[6].
  const double h = std::clamp(heat, 0.0, 1.0) * kLast;
  const int i = std::min(static_cast<int>(h), kLast - 1);
  return Mix(kRamp[i], kRamp[i + 1], h - i);
}

struct Ember {
  double Angle, Speed, Size;
};

std::vector<Ember> Embers() {
  // A constant seed gives the same 14 embers to every frame and pixel.
  PaintRandom random(0xE3B);
  std::vector<Ember> embers(14);
  for (Ember& e : embers)
    e = {random.Range(0, 2 * M_PI), random.Range(0.2, 1.0), random.Range(0.6, 1.1)};
  return embers;
}

Rgba AddLight(const Rgba& under, const Rgba& light) {
  // Both premultiplied in effect: colours times coverage, summed and clipped.
  const double a = std::min(1.0, under.A + light.A);
  // Two empty lights stay empty, which also keeps the division below from dividing by zero.
  if (a <= 0) return {};
  const auto mix = [&](double u, double l) {
    // Each colour channel is the coverage-weighted sum over the combined coverage, capped at 1.
    return std::min(1.0, (u * under.A + l * light.A) / a);
  };
  return {mix(under.R, light.R), mix(under.G, light.G), mix(under.B, light.B), a};
}

// Flying sparks thrown out of the fireball in its middle frames.
Rgba EmberLight(const std::vector<Ember>& embers, double t, double dx, double dy) {
  // Embers exist only for t in 0.15..0.85, and life runs from 0 to 1 over that span.
  if (t < 0.15 || t > 0.85) return {};
  const double life = (t - 0.15) / 0.7;
  Rgba light;
  for (const Ember& e : embers) {
    // The distance grows with the square root of life, so embers fly out fast and then slow, up to
    // 30 pixels.
    const double reach = 5 + 25 * e.Speed * std::sqrt(life);
    const double ex = std::cos(e.Angle) * reach, ey = std::sin(e.Angle) * reach;
    const double glow = Gauss(std::hypot(dx - ex, dy - ey), 0.7 * e.Size) * (1 - life);
    // Negligible contributions are skipped, and the ember colour goes from yellow toward red as it
    // ages.
    if (glow > 0.01) light = AddLight(light, {1.0, 0.85 - 0.4 * life, 0.45 - 0.3 * life, glow});
  }
  return light;
}

Rgba BombPixel(const NoiseField& noise, const std::vector<Ember>& embers, int frame, double dx,
               double dy) {
  // Frames 0..15 map t onto 0..1.
  const double t = frame / 15.0;
  const double d = std::hypot(dx, dy);
  // The radius grows from 6 at t=0 to 26 at t=1, mostly early.
  const double radius = 6 + 20 * (1 - std::pow(1 - t, 2.2));
  // Billows scale with the ball; finer noise eats holes into it as it thins to smoke.
  const double scale = 4.0 / radius;
  const double billow = noise.Fractal(dx * scale + 40, dy * scale + 40 - t, 4);
  const double fine = noise.Fractal(dx * 0.13 + 7, dy * 0.13 + 3 + t * 2, 3);
  // 1 at the centre, falling to 0 at an edge pushed in or out by the billow noise.
  const double body = 1 - d / (radius * (0.78 + 0.5 * billow));
  double density = Smoothstep(0.0, 0.3, body);
  const double thinning = 0.2 + 0.4 * std::pow(t, 1.4);
  // The threshold on the fine noise rises with t, so more of the ball is cut away into holes as it
  // turns to smoke.
  density *= Smoothstep(thinning - 0.12, thinning + 0.12, fine + 0.3 * (1 - t));
  // The hot core is gone from about t=0.45 onward.
  const double core = std::max(0.0, 1 - t * 2.2) * Gauss(d, radius * 0.45);
  const double heat = std::clamp(
      (std::pow(1 - t, 1.1) * (0.5 + 1.4 * (billow - 0.4)) + core) * (0.55 + 0.45 * body), 0.0,
      1.0);
  Rgba fire = FireColour(0.12 + 0.88 * heat);
  // Opacity follows density, is lower where heat is low, and drops by up to 30% late in the
  // sequence.
  fire.A = density * (0.5 + 0.5 * std::min(1.0, heat * 2.0)) * (1 - 0.3 * t);
  // A short-lived white flash wider than the ball itself.
  const double flash = std::max(0.0, 1 - t * 4.5) * Gauss(d, radius * 0.9);
  Rgba light = AddLight(fire, {1.0, 0.95, 0.85, flash});
  const double halo = 0.45 * std::pow(1 - t, 2.5) * Gauss(std::max(0.0, d - radius * 0.7), 5);
  light = AddLight(light, {1.0, 0.55, 0.2, halo});
  light = AddLight(light, EmberLight(embers, t, dx, dy));
  // Fades out before 31.5 pixels, so each frame stays inside its 64 x 64 cell.
  light.A *= Window(d, 31.5);
  return light;
}

void SparkStreak(cairo_t* cr, Point from, Point to, double width, double alpha) {
  // The stroke runs from the given alpha at `from` to transparent at `to`.
  cairo_pattern_t* line = cairo_pattern_create_linear(from.X, from.Y, to.X, to.Y);
  cairo_pattern_add_color_stop_rgba(line, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(line, 1, 1, 1, 1, 0);
  cairo_set_source(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, from.X, from.Y);
  cairo_line_to(cr, to.X, to.Y);
  cairo_stroke(cr);
  cairo_pattern_destroy(line);
}

// One frame of the hit spark: a hot point at the impact and streaks thrown back
// along the bolt's path, longer and fainter frame by frame.
void ShotMarkFrame(cairo_t* cr, int frame, PaintRandom& random) {
  // Frames are 32 pixels apart, and the impact is at (24, 8) within each frame.
  const double left = frame * 32.0;
  const Point hit{left + 24, 8};
  // The fade drops from 1 in frame 0 to 0.34 in frame 3.
  const double fade = 1 - frame * 0.22;
  cairo_save(cr);
  cairo_rectangle(cr, left, 0, 32, 16);
  // The clip keeps streaks from spilling into the neighbouring frames.
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  AddGlow(cr, hit.X, hit.Y, 4 + frame * 1.6, 0xFFFFFF, fade, 1.6);
  for (int i = 0; i < 7; ++i) {
    // Streaks point back toward -X (angle π), and their spread widens each frame.
    const double angle = M_PI + random.Signed() * (0.5 + frame * 0.12);
    const double reach = (5 + frame * 5.5) * random.Range(0.6, 1.0);
    const double start = frame * 2.5 * random.Unit();
    // The vertical offsets are squashed by 0.8, so the spray is flatter than it is long.
    const Point from{hit.X + std::cos(angle) * start, hit.Y + std::sin(angle) * start * 0.8};
    const Point to{hit.X + std::cos(angle) * reach, hit.Y + std::sin(angle) * reach * 0.8};
    // The streak width narrows from 1.3 in frame 0 to 0.85 in frame 3.
    SparkStreak(cr, from, to, 1.3 - frame * 0.15, fade * random.Range(0.6, 1.0));
  }
  cairo_restore(cr);
}

}  // namespace

Surface DrawRing0() {
  return Glowing(64, 64, [](double x, double y) {
    const double d = std::hypot(x - 32, y - 32);
    const double rim = Gauss(d - 27, 1.1);
    // A faint fill rising toward the rim, present only inside radius 27.
    const double inner = 0.12 * Smoothstep(10, 27, d) * (d < 27 ? 1.0 : 0.0);
    return (rim + inner) * Window(d, 31.5, 3.0);
  });
}

Surface DrawRing1() {
  return Glowing(64, 64, [](double x, double y) {
    const double d = std::hypot(x - 32, y - 32);
    const double rim = 0.85 * Gauss(d - 24, 3.2) + 0.3 * Gauss(d - 24, 0.9);
    const double core = 0.28 * Gauss(d, 12);
    return (rim + core) * Window(d, 31.8);
  });
}

Surface DrawBall() {
  return Glowing(32, 32, [](double x, double y) {
    const double d = std::hypot(x - 16, y - 16);
    // Two bells of different widths, boosted by 1.15; Grey clamps any sum above 1.
    return (0.55 * Gauss(d, 3.2) + 0.55 * Gauss(d, 7.5)) * Window(d, 15.8) * 1.15;
  });
}

Surface DrawBomb() {
  Surface surface = NewSurface(256, 256);
  const NoiseField noise(0xB0B);
  const std::vector<Ember> embers = Embers();
  PaintPixels(surface.get(), [&](double x, double y) {
    // Frames are numbered row by row across the 64-pixel grid: x=130, y=70 gives 1*4+2 = 6.
    const int frame = static_cast<int>(y) / 64 * 4 + static_cast<int>(x) / 64;
    // The offsets are measured from the centre of the pixel's own cell.
    return BombPixel(noise, embers, frame, std::fmod(x, 64.0) - 32, std::fmod(y, 64.0) - 32);
  });
  return surface;
}

Surface DrawShotMark() {
  Surface surface = NewSurface(128, 16);
  Context cr = NewContext(surface.get());
  PaintRandom random(77);
  // One random source is shared by all frames in order, so each frame gets different streaks.
  for (int frame = 0; frame < 4; ++frame) ShotMarkFrame(cr.get(), frame, random);
  return surface;
}

Surface DrawShot() {
  return Glowing(24, 3, [](double x, double y) {
    // The rows outside the 1..2 band get 0.38 of the centre brightness.
    const double across = y < 1 || y > 2 ? 0.38 : 1.0;
    const double tail = Smoothstep(0.0, 14.0, x);
    const double head = 1 - Smoothstep(20.5, 24.0, x);
    // The bolt fades in over the first 3 pixels, brightens along its tail, and fades out after
    // 20.5.
    return across * (0.35 + 0.65 * tail) * head * Smoothstep(0.0, 3.0, x);
  });
}

Surface DrawShotLight() {
  return Glowing(16, 16, [](double x, double y) {
    const double dx = x - 2, dy = y - 8;
    const double d = std::hypot(dx, dy);
    // The angle from the +X axis; the max stops the atan2 denominator from going negative or to
    // zero.
    const double spread = std::atan2(std::abs(dy), std::max(dx, 0.01));
    const double cone = dx > 0 ? Gauss(spread, 0.38) * (1 - Smoothstep(3, 14, dx)) : 0.0;
    return (0.9 * Gauss(d, 1.8) + 0.8 * cone) * Window(d, 14.5);
  });
}

Surface DrawBlaster() {
  const NoiseField noise(0xB1A5);
  return Glowing(256, 64, [&](double x, double y) {
    const double dy = y - 32;
    // The beam leaves the muzzle narrow and opens to its full width within the first
    // fifth, so its start shows no straight edge across the screen.
    const double open = 0.2 + 0.8 * Smoothstep(0.0, 52.0, x);
    const double ripple = 0.85 + 0.3 * noise.Fractal(x / 18.0, dy / 9.0 + 3, 3);
    const double core = Gauss(dy, 2.2 + 0.8 * open);
    const double body = (0.5 * Gauss(dy, 7.5 * open) + 0.22 * Gauss(dy, 13 * open)) * ripple;
    // The beam fades in over the first 4 pixels and out over the last 20.
    const double ends = Smoothstep(0.0, 4.0, x) * (1 - Smoothstep(236.0, 256.0, x));
    // A round flare at the muzzle, around x=9, squeezed along x.
    const double flare = 0.6 * Gauss(std::hypot((x - 9) * 1.4, dy), 5);
    // The vertical Window fades from 25.8 to 31.8 pixels off the centre line, so the beam ends
    // before the top and bottom edges.
    return ((core + body) * ends + flare) * Window(std::abs(dy), 31.8, 6.0);
  });
}

}  // namespace assets
