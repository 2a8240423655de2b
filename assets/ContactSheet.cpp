/*
 * Builds a PNG preview sheet of every catalogued bitmap. WriteContactSheet reads each entry's BMP,
 * chooses an enlargement, and LayOut places the panels left to right in wrapping rows on a sheet
 * 1900 pixels wide. DrawPanel then paints a title, an untinted copy with cell outlines and pivot
 * crosses, and one copy per tint with its hex label. Keyed rebuilds what the game shows for each
 * copy: black keyed out, the colour multiplied by the tint and the result premultiplied by the
 * tint's alpha.
 */
#include "assets/ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/Bitmap.h"
#include "assets/ImageCatalog.h"

namespace assets {

namespace {

constexpr int kSheetWidth = 1900;
constexpr int kGap = 16;
constexpr int kTitleHeight = 18;
constexpr int kTintLabelHeight = 14;
constexpr double kBackground = 0.16;

struct Panel {
  ImageEntry Entry;
  RgbImage Image;
  int Scale = 1;
  int X = 0, Y = 0;

  // One untinted copy plus one copy per tint.
  int Copies() const { return 1 + static_cast<int>(Entry.Tints.size()); }
  int CopyWidth() const { return Image.Width * Scale; }
  // Copies side by side with kGap between them, but never narrower than 330. A 64-pixel image at
  // scale 2 with two tints: 3*(128+16)-16 = 416.
  int Width() const { return std::max(Copies() * (CopyWidth() + kGap) - kGap, 330); }
  // A title strip, the scaled picture and a strip for the tint labels.
  int Height() const { return kTitleHeight + Image.Height * Scale + kTintLabelHeight; }
};

// Small pictures are enlarged, as far as all copies of one still fit across the sheet.
int ScaleFor(const RgbImage& image, int copies) {
  // The starting scale is 512 over the longest side, clamped to 1..6, so 64 x 64 starts at 6. The
  // loop then shrinks it until all copies fit in 1868 pixels: five 64-wide copies give 2000 at 6
  // but 1680 at 5.
  int scale = std::clamp(512 / std::max(image.Width, image.Height), 1, 6);
  while (scale > 1 && copies * (image.Width * scale + kGap) > kSheetWidth - 2 * kGap) --scale;
  return scale;
}

int Multiply(uint32_t rgb, int shift, uint32_t tint) {
  // One 8-bit channel times the same channel of the tint, over 255, truncated: 200 with 128 gives
  // 100.
  return static_cast<int>(((rgb >> shift) & 0xFF) * ((tint >> shift) & 0xFF) / 255);
}

// The bitmap as the game sees it: black keyed out (unless it is loaded without a
// key), the rest opaque, multiplied by the tint (whose alpha becomes the sprite's).
Surface Keyed(const RgbImage& image, uint32_t tint, bool key) {
  Surface surface = NewSurface(image.Width, image.Height);
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // The tint's top byte becomes the alpha of every unkeyed pixel.
  const uint32_t alpha = tint >> 24;
  for (int y = 0; y < image.Height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image.Width; ++x) {
      const uint32_t p = image.At(x, y);
      // A keyed pure-black pixel is skipped and keeps the new surface's transparency.
      if (p == 0 && key) continue;
      const auto channel = [&](int shift) {
        // Multiplying by alpha gives the premultiplied form that Cairo ARGB32 expects.
        return static_cast<uint32_t>(Multiply(p, shift, tint)) * alpha / 255 << shift;
      };
      row[x] = alpha << 24 | channel(16) | channel(8) | channel(0);
    }
  }
  // Cairo must be told about pixels written directly before the surface is used as a source.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double size) {
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

std::string Hex(uint32_t argb) {
  char buffer[16];
  // "$" plus eight hex digits fits the 16-byte buffer with room to spare.
  std::snprintf(buffer, sizeof buffer, "$%08X", argb);
  return buffer;
}

const char* StyleName(KeyStyle style) {
  switch (style) {
    case KeyStyle::Glow:
      return "keyed, glow";
    case KeyStyle::Cutout:
      return "keyed, cut-out";
    case KeyStyle::Opaque:
      break;
  }
  return "opaque";
}

void DrawCopy(cairo_t* cr, const Panel& panel, int x, uint32_t tint) {
  // Every copy gets its own keyed surface for its tint; keying is off only for Opaque pictures.
  const Surface keyed = Keyed(panel.Image, tint, panel.Entry.Style != KeyStyle::Opaque);
  cairo_save(cr);
  cairo_translate(cr, x, panel.Y + kTitleHeight);
  cairo_scale(cr, panel.Scale, panel.Scale);
  cairo_set_source_surface(cr, keyed.get(), 0, 0);
  // Nearest-neighbour filtering keeps enlarged pixels as hard squares.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(
      cr, panel.Entry.Style == KeyStyle::Glow ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
}

void DrawCells(cairo_t* cr, const Panel& panel) {
  const double s = panel.Scale;
  const double ox = panel.X, oy = panel.Y + kTitleHeight;
  // Cell names are drawn only when there are 16 cells or fewer; outlines and pivots are always
  // drawn.
  const bool labels = panel.Entry.Cells.size() <= 16;
  cairo_set_line_width(cr, 1.0);
  for (const SheetCell& cell : panel.Entry.Cells) {
    cairo_set_source_rgba(cr, 0.2, 0.8, 1.0, 0.55);
    // The half-pixel offset centres the 1-pixel line on pixel rows, and the -1 keeps the outline
    // inside the cell.
    cairo_rectangle(cr, ox + cell.Left * s + 0.5, oy + cell.Top * s + 0.5,
                    (cell.Right - cell.Left) * s - 1, (cell.Bottom - cell.Top) * s - 1);
    cairo_stroke(cr);
    // The pivot is marked by a cross reaching 4 pixels each way.
    const double px = ox + cell.PivotX * s, py = oy + cell.PivotY * s;
    cairo_set_source_rgba(cr, 1.0, 0.3, 0.3, 0.9);
    cairo_move_to(cr, px - 4, py);
    cairo_line_to(cr, px + 4, py);
    cairo_move_to(cr, px, py - 4);
    cairo_line_to(cr, px, py + 4);
    cairo_stroke(cr);
    if (!labels) continue;
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.6);
    Text(cr, ox + cell.Left * s + 2, oy + cell.Top * s + 10, cell.Name, 9);
  }
}

void DrawPanel(cairo_t* cr, const Panel& panel) {
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  Text(cr, panel.X, panel.Y + 12,
       panel.Entry.File + "  " + std::to_string(panel.Image.Width) + " x " +
           std::to_string(panel.Image.Height) + "  " + StyleName(panel.Entry.Style) + "  x" +
           std::to_string(panel.Scale),
       11);
  // The tint labels sit 11 pixels below the picture, inside kTintLabelHeight.
  const int labelY = panel.Y + kTitleHeight + panel.Image.Height * panel.Scale + 11;
  // Opaque white multiplies every channel by 255/255, so the first copy shows the bitmap
  // unchanged; cells are outlined only on this copy.
  DrawCopy(cr, panel, panel.X, 0xFFFFFFFF);
  DrawCells(cr, panel);
  for (size_t i = 0; i < panel.Entry.Tints.size(); ++i) {
    // Tinted copy i is placed i+1 copy widths plus gaps to the right.
    const int x = panel.X + static_cast<int>(i + 1) * (panel.CopyWidth() + kGap);
    DrawCopy(cr, panel, x, panel.Entry.Tints[i]);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    Text(cr, x, labelY, Hex(panel.Entry.Tints[i]), 9);
  }
}

// Left to right, wrapping rows; returns the sheet's height.
int LayOut(std::vector<Panel>& panels) {
  int x = kGap, y = kGap, rowHeight = 0;
  for (Panel& panel : panels) {
    // A panel wraps only if it is not first in its row, so a panel wider than the sheet still gets
    // a row of its own.
    if (x > kGap && x + panel.Width() > kSheetWidth - kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    panel.X = x;
    panel.Y = y;
    // Panels in a row are spaced by two gaps.
    x += panel.Width() + kGap * 2;
    rowHeight = std::max(rowHeight, panel.Height());
  }
  // The bottom of the last row plus a margin.
  return y + rowHeight + kGap;
}

}  // namespace

void WriteContactSheet(const std::filesystem::path& runDir, const std::filesystem::path& png) {
  std::vector<Panel> panels;
  // Each catalog entry is moved into its panel and is not used again here.
  for (ImageEntry& entry : ImageCatalog()) {
    RgbImage image = ReadBitmap(runDir / entry.File);
    const int scale = ScaleFor(image, 1 + static_cast<int>(entry.Tints.size()));
    // X and Y stay 0 until LayOut sets them.
    panels.push_back({std::move(entry), std::move(image), scale});
  }
  const int height = LayOut(panels);
  const Surface sheet = NewSurface(kSheetWidth, height);
  const Context cr = NewContext(sheet.get());
  cairo_set_source_rgb(cr.get(), kBackground, kBackground, kBackground);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  for (const Panel& panel : panels) DrawPanel(cr.get(), panel);
  if (cairo_surface_write_to_png(sheet.get(), png.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + png.string());
}

}  // namespace assets
