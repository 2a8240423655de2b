#include "assets/HudImages.h"

#include <array>
#include <cmath>
#include <string_view>

#include "assets/Paint.h"

namespace assets {

namespace {

constexpr uint32_t kPanelTop = 0x17263A, kPanelBottom = 0x0B1320;
constexpr uint32_t kFrame = 0x94ADC8, kFrameDark = 0x2E4058;
constexpr uint32_t kTrack = 0x04070C, kLabel = 0xA6C2E0;

// Letters of the window's labels, 3 x 5 pixels, rows top to bottom.
struct TinyGlyph {
  char Letter;
  std::array<std::string_view, 5> Rows;
};

constexpr TinyGlyph kTinyFont[] = {
    {'A', {"010", "101", "111", "101", "101"}}, {'D', {"110", "101", "101", "101", "110"}},
    {'E', {"111", "100", "110", "100", "111"}}, {'G', {"111", "100", "101", "101", "111"}},
    {'H', {"101", "101", "111", "101", "101"}}, {'I', {"111", "010", "010", "010", "111"}},
    {'L', {"100", "100", "100", "100", "111"}}, {'M', {"101", "111", "101", "101", "101"}},
    {'N', {"110", "101", "101", "101", "101"}}, {'O', {"111", "101", "101", "101", "111"}},
    {'R', {"110", "101", "110", "101", "101"}}, {'S', {"111", "100", "111", "001", "111"}},
    {'Y', {"101", "101", "010", "010", "010"}},
};

void TinyText(cairo_t* cr, int x, int y, std::string_view text, uint32_t rgb) {
  SetColor(cr, rgb);
  for (const char letter : text) {
    for (const TinyGlyph& glyph : kTinyFont) {
      if (glyph.Letter != letter) continue;
      for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
          if (glyph.Rows[row][column] == '1') cairo_rectangle(cr, x + column, y + row, 1, 1);
    }
    x += 4;
  }
  cairo_fill(cr);
}

void FillVertical(cairo_t* cr, double top, double bottom, uint32_t upper, uint32_t lower) {
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, top, 0, bottom);
  const Rgba a = Hex(upper), b = Hex(lower);
  cairo_pattern_add_color_stop_rgb(shade, 0, a.R, a.G, a.B);
  cairo_pattern_add_color_stop_rgb(shade, 1, b.R, b.G, b.B);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb) {
  cairo_rectangle(cr, x, y, w, h);
  SetColor(cr, rgb);
  cairo_fill(cr);
}

// A recessed slot the bars are drawn into: dark floor, darker top edge, lit bottom edge.
void Track(cairo_t* cr, int x, int y, int w, int h) {
  Rect(cr, x, y, w, h, kFrameDark);
  Rect(cr, x + 1, y + 1, w - 2, h - 2, kTrack);
  Rect(cr, x + 1, y + h - 1, w - 2, 1, 0x3C5470);
}

// The window: a chamfered panel with a lit rim, a header line and the slots.
void Window(cairo_t* cr) {
  PolygonPath(cr, {{0, 0}, {100, 0}, {107, 7}, {107, 46}, {7, 46}, {0, 39}});
  FillVertical(cr, 0, 46, kPanelTop, kPanelBottom);
  PolygonPath(cr, {{0.5, 0.5}, {99.8, 0.5}, {106.5, 7.2}, {106.5, 45.5}, {7.2, 45.5}, {0.5, 38.8}});
  SetColor(cr, kFrame);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  PolygonPath(cr, {{1.5, 1.5}, {99.4, 1.5}, {105.5, 7.6}, {105.5, 44.5}, {7.6, 44.5}, {1.5, 38.4}});
  SetColor(cr, kFrameDark);
  cairo_stroke(cr);

  TinyText(cr, 5, 3, "SHIELD", kLabel);
  for (int i = 0; i < 3; ++i) Rect(cr, 84 + i * 5, 4, 3, 3, i == 0 ? 0x5CC8FF : kFrameDark);
  Track(cr, 3, 10, 102, 8);
  for (int i = 0; i <= 10; ++i)
    Rect(cr, 4 + i * 10 - (i == 10 ? 1 : 0), 19, 1, i % 5 ? 1 : 2, kFrame);

  Track(cr, 42, 25, 52, 10);
  TinyText(cr, 44, 37, "ENERGY", kLabel);
  Rect(cr, 36, 27, 3, 2, kLabel);
  Rect(cr, 36, 31, 3, 2, kLabel);

  Rect(cr, 13, 25, 12, 12, kFrameDark);
  Rect(cr, 14, 26, 10, 10, kTrack);
  TinyText(cr, 10, 39, "ARMOR", kLabel);
}

// A gauge bar: bright top highlight shading to grey, so the tint reads as a tube.
void Bar(cairo_t* cr, int x, int y, int w, int h) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(shade, 0.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(shade, 0.35, 0.92, 0.92, 0.92);
  cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.55, 0.55, 0.55);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

// The spare-armour icon: a small shield.
void ArmorIcon(cairo_t* cr) {
  PolygonPath(cr, {{112.5, 48.5}, {119.5, 48.5}, {119.5, 52}, {116, 55.8}, {112.5, 52}});
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
  Rect(cr, 115, 50, 2, 4, 0x8C8C8C);
}

// The error cell: warning stripes where the energy bars would be.
void ErrorStripes(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 60, 56, 24, 4);
  cairo_clip(cr);
  Rect(cr, 60, 56, 24, 4, 0x6A1010);
  SetColor(cr, 0xFFD040);
  for (int x = 58; x < 86; x += 4) {
    PolygonPath(cr, {{x + 0.0, 60}, {x + 2.0, 60}, {x + 4.0, 56}, {x + 2.0, 56}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace

Surface DrawRadar() {
  Surface surface = NewSurface(64, 16);
  Context context = NewContext(surface.get());
  cairo_t* cr = context.get();
  // The marker sits on the screen's edge, so only its rear half shows: two chevrons
  // that end at the pivot, the rear one dimmer; ahead a tapering line.
  const double shades[] = {0.55, 1.0};
  for (int i = 0; i < 2; ++i) {
    const double tip = 20 + i * 12;
    PolygonPath(
        cr, {{tip, 8}, {tip - 9, 1}, {tip - 13, 1}, {tip - 6, 8}, {tip - 13, 15}, {tip - 9, 15}});
    cairo_set_source_rgb(cr, shades[i], shades[i], shades[i]);
    cairo_fill(cr);
  }
  PolygonPath(cr, {{33, 6.5}, {62, 7.5}, {62, 8.5}, {33, 9.5}});
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  cairo_fill(cr);
  return surface;
}

Surface DrawStatus() {
  Surface surface = NewSurface(128, 64);
  Context context = NewContext(surface.get());
  cairo_t* cr = context.get();
  Window(cr);
  Bar(cr, 0, 48, 100, 6);
  Bar(cr, 0, 56, 50, 4);
  ArmorIcon(cr);
  ErrorStripes(cr);
  return surface;
}

Surface DrawAreaLine() {
  Surface surface = NewSurface(200, 200);
  Context context = NewContext(surface.get());
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.6);
  cairo_arc(cr, 100, 100, 98.6, 0, 2 * M_PI);
  cairo_stroke(cr);
  // Short ticks inside the line every 45 degrees.
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    const double length = i % 2 ? 3.5 : 6.0;
    cairo_move_to(cr, 100 + std::cos(a) * 97.5, 100 + std::sin(a) * 97.5);
    cairo_line_to(cr, 100 + std::cos(a) * (97.5 - length), 100 + std::sin(a) * (97.5 - length));
  }
  cairo_stroke(cr);
  return surface;
}

Surface DrawSight() {
  Surface surface = NewSurface(63, 63);
  Context context = NewContext(surface.get());
  cairo_t* cr = context.get();
  const double c = 31.5;
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Four arcs about the diagonals, open toward the cross hairs.
  cairo_set_line_width(cr, 1.6);
  for (int i = 0; i < 4; ++i) {
    const double mid = M_PI / 4 + i * M_PI / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, 21, mid - 0.55, mid + 0.55);
  }
  cairo_stroke(cr);
  // Cross hairs with a gap around the centre, and a centre dot.
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < 4; ++i) {
    const double dx = std::cos(i * M_PI / 2), dy = std::sin(i * M_PI / 2);
    cairo_move_to(cr, c + dx * 7, c + dy * 7);
    cairo_line_to(cr, c + dx * 29.5, c + dy * 29.5);
  }
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 1.6, 0, 2 * M_PI);
  cairo_fill(cr);
  return surface;
}

}  // namespace assets
