#include "assets/TitleImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "assets/Paint.h"

namespace assets {

namespace {

// The chrome gradient is placed relative to this baseline, so logo and gradient move together.
constexpr double kLogoBaseline = 178;
constexpr const char* kLogoText = "MIRSEL";

// Smoothstep: 0 at or below edge0, 1 at or above edge1, and 0.5 halfway between.
double Smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Unnormalised: 1 at x 0, about 0.607 at x equal to sigma.
double Gauss(double x, double sigma) {
  return std::exp(-(x * x) / (2 * sigma * sigma));
}

// A faint blue and violet nebula behind the logo, fading out well before the
// picture's edges so that no seam shows over the stars.
Rgba NebulaPixel(const NoiseField& noise, double x, double y) {
  // Elliptical distance from (320, 150), scaled by 300 across and 135 down; full strength within
  // 0.45, none beyond 1.0, so (320, 285) already gets none and returns before any noise lookup.
  const double dx = (x - 320) / 300, dy = (y - 150) / 135;
  const double fade = 1 - Smooth(0.45, 1.0, std::hypot(dx, dy));
  if (fade <= 0) return {};
  const double n = noise.Fractal(x / 90, y / 70, 5);
  // Wisps start where the fractal value passes 0.42 and are full above 0.85; alpha tops out at
  // 0.6.
  const double wisp = Smooth(0.42, 0.85, n);
  // A second, coarser lookup at shifted coordinates picks the hue between blue and violet.
  const double hue = noise.At(x / 160 + 50, y / 160);
  Rgba c = Mix(Hex(0x2050B0), Hex(0x7030A0), Smooth(0.3, 0.7, hue));
  c.A = wisp * fade * 0.6;
  return c;
}

// The rim of a planet below the logo, lit from above, fading out toward the
// bottom edge of the picture.
Rgba PlanetPixel(double x, double y) {
  // A circle centred far below the picture, whose top edge is at y 250, so only a shallow arc
  // shows. The fade is 1 above y 250 and 0 from y 318, gone before the menu rows at 320.
  const double cx = 320, cy = 1010, r = 760;
  const double d = std::hypot(x - cx, y - cy) - r;  // > 0 outside the planet
  const double fade = 1 - Smooth(250, 318, y);
  // Horizontal falloff around x 320: at 330 px away the light is about 0.607 of the centre.
  const double spread = Gauss((x - cx) / 330, 1.0);
  // Outside the planet a sharp rim plus a wider haze; inside a thinner edge, with a faint surface
  // glow of 0.10 just under the rim that fades out by 60 px deep.
  const double rim = d > 0 ? Gauss(d, 3.0) * 0.9 + Gauss(d, 14) * 0.35 : Gauss(d, 1.5);
  const double surface = d < 0 ? 0.10 * Smooth(-60, -2, d) : 0.0;
  const double light = (rim + surface) * fade * spread;
  // The colour whitens exactly on the rim line and is bluer away from it.
  Rgba c = Mix(Hex(0x3AA8FF), Hex(0xE0F6FF), std::min(1.0, Gauss(d, 2.0)));
  c.A = std::min(1.0, light);
  return c;
}

// Only builds the path; callers stroke or fill it. Each letter is placed separately to add 10 px
// between advances; the width is the sum of advances plus one spacing fewer than letters. The
// shear moves points above the baseline (negative y) to the right, so the tops lean forward.
void LogoPath(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 118);
  // Letter-spaced and slanted forward, centred on the picture.
  const std::string text = kLogoText;
  constexpr double kSpacing = 10;
  double width = -kSpacing;
  for (const char letter : text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, std::string(1, letter).c_str(), &e);
    width += e.x_advance + kSpacing;
  }
  cairo_matrix_t slant = {1, 0, -0.18, 1, 0, 0};
  cairo_save(cr);
  cairo_translate(cr, 320 - width / 2 + 18, kLogoBaseline);
  cairo_transform(cr, &slant);
  double x = 0;
  for (const char letter : text) {
    const std::string glyph(1, letter);
    cairo_move_to(cr, x, 0);
    cairo_text_path(cr, glyph.c_str());
    cairo_text_extents_t e;
    cairo_text_extents(cr, glyph.c_str(), &e);
    x += e.x_advance + kSpacing;
  }
  cairo_restore(cr);
}

// Chrome: bright sky above a sharp horizon line, deep blue below it, lighter again
// toward the feet of the letters.
cairo_pattern_t* ChromePattern() {
  // The gradient runs from 86 px above the baseline down to it; stops 0.52 and 0.53 are about 0.9
  // px apart, giving the sharp horizon.
  const double top = kLogoBaseline - 86, bottom = kLogoBaseline;
  cairo_pattern_t* chrome = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(chrome, 0.00, 1.00, 1.00, 1.00);
  cairo_pattern_add_color_stop_rgb(chrome, 0.40, 0.66, 0.86, 1.00);
  cairo_pattern_add_color_stop_rgb(chrome, 0.52, 0.86, 0.95, 1.00);
  cairo_pattern_add_color_stop_rgb(chrome, 0.53, 0.10, 0.24, 0.52);
  cairo_pattern_add_color_stop_rgb(chrome, 0.70, 0.20, 0.46, 0.82);
  cairo_pattern_add_color_stop_rgb(chrome, 1.00, 0.80, 0.92, 1.00);
  return chrome;
}

void Logo(cairo_t* cr) {
  // A soft blue glow: the outline stroked wide and faint, then narrower and brighter.
  for (int i = 6; i >= 1; --i) {
    LogoPath(cr);
    cairo_set_line_width(cr, i * 5.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, 0x2A7CFF, 0.06 + 0.02 * (6 - i));
    cairo_stroke(cr);
  }
  LogoPath(cr);
  cairo_pattern_t* chrome = ChromePattern();
  cairo_set_source(cr, chrome);
  // Preserving the path lets the light outline be stroked over the fill; the pattern can be
  // released once set as source, cairo keeps its own reference.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(chrome);
  SetColor(cr, 0xBFF0FF);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// A horizontal lens streak with a four-pointed sparkle on the logo's upper edge.
void Sparkle(cairo_t* cr, double x, double y, double size) {
  // The ADD operator brightens whatever lies beneath; restoring it before AddGlow lets the glow
  // draw with the earlier operator. The streak is 380·size wide and 2 px tall, clear at both ends;
  // the diamond is 44·size tall.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_pattern_t* streak = cairo_pattern_create_linear(x - 190 * size, 0, x + 190 * size, 0);
  cairo_pattern_add_color_stop_rgba(streak, 0.0, 0.4, 0.7, 1.0, 0.0);
  cairo_pattern_add_color_stop_rgba(streak, 0.5, 0.8, 0.95, 1.0, 0.9);
  cairo_pattern_add_color_stop_rgba(streak, 1.0, 0.4, 0.7, 1.0, 0.0);
  cairo_set_source(cr, streak);
  cairo_rectangle(cr, x - 190 * size, y - 1.0, 380 * size, 2.0);
  cairo_fill(cr);
  cairo_pattern_destroy(streak);
  cairo_move_to(cr, x, y - 22 * size);
  cairo_line_to(cr, x + 2.2 * size, y);
  cairo_line_to(cr, x, y + 22 * size);
  cairo_line_to(cr, x - 2.2 * size, y);
  cairo_close_path(cr);
  SetColor(cr, 0xDFF4FF, 0.85);
  cairo_fill(cr);
  cairo_restore(cr);
  AddGlow(cr, x, y, 26 * size, 0xBFE4FF, 0.9, 2.2);
}

// Measures like LogoPath, then draws each glyph at its own pen position with cairo_show_text;
// empty text draws nothing.
void CentredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                 double spacing) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  double width = -spacing;
  for (const char letter : text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, std::string(1, letter).c_str(), &e);
    width += e.x_advance + spacing;
  }
  double x = cx - width / 2;
  for (const char letter : text) {
    const std::string glyph(1, letter);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, glyph.c_str());
    cairo_text_extents_t e;
    cairo_text_extents(cr, glyph.c_str(), &e);
    x += e.x_advance + spacing;
  }
}

void Subtitle(cairo_t* cr) {
  SetColor(cr, 0x8CC4FF);
  CentredText(cr, "SPACE INTERCEPTOR", 320, 214, 15, 6);
  cairo_set_line_width(cr, 1.0);
  for (const double side : {-1.0, 1.0}) {
    // Each rule runs 150 to 262 px from the centre at y 208.5, so a 1 px line covers exactly one
    // pixel row, and fades out away from the text.
    cairo_pattern_t* rule = cairo_pattern_create_linear(320 + side * 150, 0, 320 + side * 262, 0);
    cairo_pattern_add_color_stop_rgba(rule, 0, 0.55, 0.77, 1.0, 0.9);
    cairo_pattern_add_color_stop_rgba(rule, 1, 0.55, 0.77, 1.0, 0.0);
    cairo_set_source(cr, rule);
    cairo_move_to(cr, 320 + side * 150, 208.5);
    cairo_line_to(cr, 320 + side * 262, 208.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rule);
  }
}

// One menu label on its plate; an inactive one is dimmed and has no accent bar.
void MenuLabel(cairo_t* cr, int item, const char* text, bool active) {
  // Item n takes the 100 px cell at x n·100, y 320 to 340, inset 1 px; an inactive plate has its
  // gradient colours halved.
  const double left = item * 100, top = 320;
  cairo_rectangle(cr, left + 1, top + 1, 98, 18);
  cairo_pattern_t* plate = cairo_pattern_create_linear(0, top, 0, top + 20);
  const double glow = active ? 1.0 : 0.5;
  cairo_pattern_add_color_stop_rgb(plate, 0, 0.09 * glow, 0.16 * glow, 0.27 * glow);
  cairo_pattern_add_color_stop_rgb(plate, 1, 0.03 * glow, 0.06 * glow, 0.11 * glow);
  cairo_set_source(cr, plate);
  cairo_fill(cr);
  cairo_pattern_destroy(plate);
  cairo_rectangle(cr, left + 1, top + 1, 98, 1);
  SetColor(cr, active ? 0x4A6C94 : 0x1E2836);
  cairo_fill(cr);
  if (active) {
    cairo_rectangle(cr, left + 1, top + 1, 3, 18);
    SetColor(cr, 0x4CC4FF);
    cairo_fill(cr);
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12.5);
  SetColor(cr, active ? 0xEAF4FF : 0x4C5664);
  cairo_move_to(cr, left + 11, top + 15);
  cairo_show_text(cr, text);
}

void Copyright(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  const char* text = "\xC2\xA9 2026 THE MIRSEL DEVELOPERS";
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  SetColor(cr, 0x8095AE);
  // Right-aligned: the measured advance makes the text end at x 284.
  cairo_move_to(cr, 284 - e.x_advance, 354);
  cairo_show_text(cr, text);
}

// The menu cursor: a glowing arrowhead pointing at the labels, about (310, 350).
void Cursor(cairo_t* cr) {
  AddGlow(cr, 310, 350, 9.8, 0x3CA0FF, 0.8, 1.8);
  PolygonPath(cr, {{317, 350}, {305, 343}, {307.5, 350}, {305, 357}});
  SetColor(cr, 0xE8F8FF);
  cairo_fill(cr);
}

// "SHOT ONLY" in orange with a red halo, squeezed to fit its 60 x 20 cell.
void ShotOnlyMarker(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 10);
  const char* text = "SHOT ONLY";
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Scales the text to fit 54 px and never stretches it: an advance of 72 gives 0.75.
  const double squeeze = std::min(1.0, 54.0 / e.x_advance);
  for (const bool halo : {true, false}) {
    // The path keeps its squeeze once the transformation is restored.
    cairo_save(cr);
    cairo_translate(cr, 3, 374);
    cairo_scale(cr, squeeze, 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text);
    cairo_restore(cr);
    // The halo is stroked first and the fill drawn over it; the path is rebuilt each pass because
    // stroke and fill consume it.
    if (halo) {
      SetColor(cr, 0xFF5020, 0.35);
      cairo_set_line_width(cr, 3.0);
      cairo_stroke(cr);
    } else {
      SetColor(cr, 0xFFB040);
      cairo_fill(cr);
    }
  }
}

}  // namespace

Surface DrawTitle() {
  Surface surface = NewSurface(640, 380);
  const NoiseField noise(0x71E);
  PaintPixels(surface.get(), [&](double x, double y) {
    // The menu rows from y 320 stay transparent.
    if (y >= 320) return Rgba{};
    const Rgba nebula = NebulaPixel(noise, x, y);
    const Rgba planet = PlanetPixel(x, y);
    // Alpha adds and caps at 1; colours are alpha-weighted, so nebula alpha 0.2 with planet alpha
    // 0.6 weights them 1/4 and 3/4.
    const double a = std::min(1.0, nebula.A + planet.A);
    if (a <= 0) return Rgba{};
    const auto add = [&](double n, double p) {
      return std::min(1.0, (n * nebula.A + p * planet.A) / a);
    };
    return Rgba{add(nebula.R, planet.R), add(nebula.G, planet.G), add(nebula.B, planet.B), a};
  });
  Context context = NewContext(surface.get());
  cairo_t* cr = context.get();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 640, 320);
  // The clip keeps logo, glow and sparkle above the menu rows; restoring drops it for the drawing
  // below.
  cairo_clip(cr);
  Logo(cr);
  Sparkle(cr, 436, 96, 1.0);
  Subtitle(cr);
  cairo_restore(cr);

  MenuLabel(cr, 0, "ENDLESS", true);
  MenuLabel(cr, 1, "MISSION", true);
  MenuLabel(cr, 2, "REPLAY", false);
  MenuLabel(cr, 3, "EXIT", true);
  Copyright(cr);
  Cursor(cr);
  ShotOnlyMarker(cr);
  return surface;
}

Surface DrawStars() {
  struct Star {
    double Core, Halo, Spikes, Peak;
    uint32_t Colour;
  };
  // From a faint far point to a bright near star with a diffraction cross.
  constexpr Star kStars[] = {
      {0.55, 0.0, 0.0, 0.55, 0x9FB8FF},
      {0.75, 1.8, 0.0, 0.80, 0xFFFFFF},
      {0.95, 2.6, 0.0, 1.00, 0xFFE8C8},
      {1.10, 3.0, 5.5, 0.90, 0xCFE2FF},
  };
  Surface surface = NewSurface(64, 16);
  PaintPixels(surface.get(), [&](double x, double y) {
    // x/16 picks the cell, 0 to 3 across the 64 px width; distances are measured from 8 px into
    // the cell.
    const Star& star = kStars[static_cast<int>(x) / 16];
    const double dx = std::fmod(x, 16.0) - 8, dy = y - 8;
    const double d = std::hypot(dx, dy);
    // Core and halo are Gaussians of the distance; the spikes are two narrow Gaussians stretched
    // along each axis.
    double light = Gauss(d, star.Core) + 0.25 * (star.Halo > 0 ? Gauss(d, star.Halo) : 0);
    if (star.Spikes > 0)
      light += 0.5 * (Gauss(dy, 0.45) * Gauss(dx, star.Spikes / 2.2) +
                      Gauss(dx, 0.45) * Gauss(dy, star.Spikes / 2.2));
    Rgba c = Hex(star.Colour);
    // Peak scales the light before the cap at 1, and a square window fading from 5.5 to 7.5 px
    // keeps each star off its cell's border.
    c.A = std::min(1.0, light * star.Peak) *
          (1 - Smooth(5.5, 7.5, std::max(std::abs(dx), std::abs(dy))));
    return c;
  });
  return surface;
}

}  // namespace assets
