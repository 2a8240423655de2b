#include "assets/FontImage.h"

#include <algorithm>
#include <string>

namespace assets {

namespace {

// Every glyph keeps one clear pixel to each side so that bilinear filtering of a
// scaled text never pulls in the neighbour's edge.
constexpr double kMargin = 1.0;
constexpr double kFontSize = 19.0;
// Capitals stand on this line; their tops come out near y = 3.
constexpr double kBaseline = 16.5;

void DrawGlyph(cairo_t* cr, char ch, int column, int row) {
  const double left = column * kFontCellWidth;
  const double top = row * kFontCellHeight;
  const std::string text(1, ch);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, text.c_str(), &ink);

  // Squeeze a glyph that is too wide, centre it on the cell, and lift one that
  // would hang below the cell (the underscore) so that it sits on the bottom edge.
  const double room = kFontCellWidth - 2 * kMargin;
  const double squeeze = ink.width > room ? room / ink.width : 1.0;
  const double x = left + kFontCellWidth / 2.0 - (ink.x_bearing + ink.width / 2.0) * squeeze;
  double baseline = top + kBaseline;
  const double bottom = baseline + ink.y_bearing + ink.height;
  const double floor = top + kFontCellHeight - kMargin;
  if (bottom > floor) baseline -= bottom - floor;

  cairo_save(cr);
  cairo_rectangle(cr, left + kMargin, top, kFontCellWidth - 2 * kMargin, kFontCellHeight);
  cairo_clip(cr);
  cairo_translate(cr, x, baseline);
  cairo_scale(cr, squeeze, 1.0);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, text.c_str());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

Surface DrawFont() {
  Surface surface = NewSurface(kFontWidth, kFontHeight);
  Context cr = NewContext(surface.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr.get(), kFontSize);
  cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
  for (size_t i = 0; i < kFontChars.size(); ++i) {
    const int index = static_cast<int>(i);
    DrawGlyph(cr.get(), kFontChars[i], index % kFontCharsPerRow, index / kFontCharsPerRow);
  }
  return surface;
}

}  // namespace assets
