#include "assets/IconImages.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/Paint.h"
#include "assets/ShipImages.h"

namespace assets {

namespace {

// Every icon is drawn in a 256-unit square and scaled to its size, so all sizes show
// the same picture; only the finest details are left out of the small ones.
constexpr double kUnits = 256;
constexpr double kCentre = kUnits / 2;
constexpr double kFieldRadius = 120;

constexpr uint32_t kDeepSpace = 0x05080F, kNightBlue = 0x1A2C4E;
constexpr uint32_t kSteelDark = 0x3E4C5E, kSteelLight = 0xC8D4E2;
constexpr uint32_t kPlayerBlue = 0x3C8CFF, kEngineBlue = 0x7FD8FF;
constexpr uint32_t kOutline = 0x161A22;

// Details below this many pixels of icon would only blur into noise.
constexpr int kStarsFrom = 48;

void Field(cairo_t* cr, int size) {
  cairo_arc(cr, kCentre, kCentre, kFieldRadius, 0, 2 * M_PI);
  cairo_pattern_t* space =
      cairo_pattern_create_radial(kCentre - 24, kCentre - 30, 8, kCentre, kCentre, kFieldRadius);
  const Rgba night = Hex(kNightBlue), deep = Hex(kDeepSpace);
  cairo_pattern_add_color_stop_rgb(space, 0.0, night.R, night.G, night.B);
  cairo_pattern_add_color_stop_rgb(space, 1.0, deep.R, deep.G, deep.B);
  cairo_set_source(cr, space);
  cairo_fill(cr);
  cairo_pattern_destroy(space);

  if (size >= kStarsFrom) {
    PaintRandom random(2026);
    for (int i = 0; i < 28; ++i) {
      const double angle = random.Unit() * 2 * M_PI;
      const double distance = std::sqrt(random.Unit()) * (kFieldRadius - 14);
      const double radius = random.Range(0.8, 2.4);
      cairo_arc(cr, kCentre + std::cos(angle) * distance, kCentre + std::sin(angle) * distance,
                radius, 0, 2 * M_PI);
      SetColor(cr, 0xDDE8FF, random.Range(0.35, 0.9));
      cairo_fill(cr);
    }
  }
}

// A steel rim with a thin blue inner line, like the status window's frame.
void Rim(cairo_t* cr) {
  cairo_pattern_t* steel = cairo_pattern_create_linear(0, 0, kUnits, kUnits);
  const Rgba light = Hex(kSteelLight), dark = Hex(kSteelDark);
  cairo_pattern_add_color_stop_rgb(steel, 0.0, light.R, light.G, light.B);
  cairo_pattern_add_color_stop_rgb(steel, 1.0, dark.R, dark.G, dark.B);
  cairo_arc(cr, kCentre, kCentre, kFieldRadius - 4, 0, 2 * M_PI);
  cairo_set_source(cr, steel);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  cairo_pattern_destroy(steel);
  cairo_arc(cr, kCentre, kCentre, kFieldRadius - 10, 0, 2 * M_PI);
  SetColor(cr, kPlayerBlue, 0.7);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// The fighter flying toward the upper right with its engines lit, centred on (x, y);
// length is the nose-to-tail length in icon units.
void Fighter(cairo_t* cr, double x, double y, double length) {
  const double scale = length / kFighterWidth;
  // The exhaust first, so that the hull covers its root; it stays inside the field.
  cairo_save(cr);
  cairo_arc(cr, kCentre, kCentre, kFieldRadius, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -M_PI / 4);
  AddGlow(cr, -0.55 * length, 0, 0.42 * length, kEngineBlue, 0.85, 1.6);
  AddGlow(cr, -0.5 * length, 0, 0.22 * length, 0xFFFFFF, 0.6, 2.0);
  cairo_reset_clip(cr);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -kFighterWidth / 2.0, -kFighterHeight / 2.0);
  PaintFighter(cr);
  cairo_restore(cr);
}

// A gear with eight teeth, a hole, and the same steel as the rim.
void Gear(cairo_t* cr, double x, double y, double radius) {
  constexpr int kTeeth = 8;
  const double inner = radius * 0.74;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_new_path(cr);
  for (int i = 0; i < kTeeth; ++i) {
    const double a = i * 2 * M_PI / kTeeth;
    const double step = 2 * M_PI / kTeeth;
    cairo_arc(cr, 0, 0, inner, a - step * 0.5, a - step * 0.22);
    cairo_arc(cr, 0, 0, radius, a - step * 0.16, a + step * 0.16);
    cairo_arc(cr, 0, 0, inner, a + step * 0.22, a + step * 0.5);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, radius * 0.3, 2 * M_PI, 0);
  cairo_pattern_t* steel = cairo_pattern_create_linear(-radius, -radius, radius, radius);
  const Rgba light = Hex(kSteelLight), dark = Hex(kSteelDark);
  cairo_pattern_add_color_stop_rgb(steel, 0.0, light.R, light.G, light.B);
  cairo_pattern_add_color_stop_rgb(steel, 1.0, dark.R, dark.G, dark.B);
  cairo_set_source(cr, steel);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(steel);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, radius * 0.08);
  cairo_stroke(cr);
  cairo_restore(cr);
}

struct Drawing {
  Surface Picture;
  Context Cr;
};

Drawing Scaled(int size) {
  if (size < 1) throw std::invalid_argument("icon size " + std::to_string(size));
  Surface surface = NewSurface(size, size);
  Context cr = NewContext(surface.get());
  cairo_scale(cr.get(), size / kUnits, size / kUnits);
  return {std::move(surface), std::move(cr)};
}

void WritePng(cairo_surface_t* icon, const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error || cairo_surface_write_to_png(icon, file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

Surface DrawGameIcon(int size) {
  auto [surface, context] = Scaled(size);
  cairo_t* cr = context.get();
  Field(cr, size);
  Fighter(cr, kCentre + 6, kCentre - 6, 176);
  Rim(cr);
  return std::move(surface);
}

Surface DrawSettingsIcon(int size) {
  auto [surface, context] = Scaled(size);
  cairo_t* cr = context.get();
  Field(cr, size);
  Fighter(cr, kCentre - 14, kCentre - 14, 150);
  Rim(cr);
  Gear(cr, 186, 186, 58);
  return std::move(surface);
}

void WriteIcons(const std::filesystem::path& iconRoot) {
  for (const int size : kIconSizes) {
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = iconRoot / "hicolor" / (edge + "x" + edge) / "apps";
    WritePng(DrawGameIcon(size).get(), folder / (std::string(kGameIconName) + ".png"));
    WritePng(DrawSettingsIcon(size).get(), folder / (std::string(kSettingsIconName) + ".png"));
  }
}

}  // namespace assets
