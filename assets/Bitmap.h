#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace assets {

// Owns a Cairo surface or context for the time one picture is drawn.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A new transparent ARGB surface of the given size; throws when Cairo cannot make one.
Surface NewSurface(int width, int height);
// A drawing context on the surface; throws when Cairo cannot make one.
Context NewContext(cairo_surface_t* surface);

// How the drawn (premultiplied ARGB) picture becomes the 24-bit file. The game keys
// exactly black (0,0,0) to transparent and everything else to fully opaque, so the
// three ways differ in what they do with half-covered pixels.
enum class KeyStyle {
  // Composited over black as it is: for pictures loaded without a key.
  Opaque,
  // Composited over black, then every pixel darker than the glow floor becomes pure
  // black: for glows, light and text, whose soft tails would otherwise stay as dim
  // opaque specks. Drawn additively, the dropped tails are invisible anyway.
  Glow,
  // Hard-edged cut-out: pixels under half coverage become pure black, the others keep
  // their own (un-premultiplied) colour and are never pure black, so a dark hull
  // panel is not punched through by the key and no dark fringe rings the shape.
  Cutout,
};

// Pixels whose brightest channel is below this are dropped to black in KeyStyle::Glow.
inline constexpr int kGlowFloor = 12;

// A picture as the file holds it: rows top to bottom, 0xRRGGBB per pixel.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;

  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Converts a drawn ARGB32 surface to the colours the file will hold.
RgbImage ToRgb(cairo_surface_t* surface, KeyStyle style);

// Writes a 24-bit bottom-up BMP; throws std::runtime_error naming the file on failure.
void WriteBitmap(const RgbImage& image, const std::filesystem::path& path);

// Reads a 24-bit BMP as WriteBitmap writes it; throws std::runtime_error on anything else.
RgbImage ReadBitmap(const std::filesystem::path& path);

}  // namespace assets
