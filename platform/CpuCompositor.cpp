/*
 * Draws scene quads into a 640 x 480 x8r8g8b8 picture with pixman. Draw sends each polygon one of
 * two ways. A textured quad gets an inverse mapping from picture to texel space, a source image
 * over the texture cell it samples, an optional clip built from the texture's cell mesh, and one
 * or two composite passes chosen by blend and vertex colour. An untextured quad is filled as two
 * triangles of premultiplied colour. The pixman image wraps the Picture vector itself, so Clear,
 * Pixels and every composite work on the same memory, and each draw returns a pixel count.
 */
#include "platform/CpuCompositor.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/CellMesh.h"
#include "platform/DGCarad.h"
#include "platform/PictureArea.h"
#include "platform/SXScene.h"

namespace platform {

namespace {

// Lets TImage release a pixman image by dropping its reference when the unique_ptr goes.
struct TImageDeleter {
  void operator()(pixman_image_t* Image) const { pixman_image_unref(Image); }
};
using TImage = std::unique_ptr<pixman_image_t, TImageDeleter>;

using TPoint = TPicturePoint;

TPoint Corner(const TSXPolygon& Polygon, size_t I) {
  return {static_cast<double>(Polygon.Position.X) + Polygon.Vertices[I].X,
          static_cast<double>(Polygon.Position.Y) + Polygon.Vertices[I].Y};
}

// A solid colour, ARGB; Premultiply scales the colour by its alpha.
TImage Solid(uint32_t A, uint32_t R, uint32_t G, uint32_t B) {
  // pixman colours use 16 bits per channel, and multiplying by 257 maps 0..255 onto 0..65535
  // exactly: 255 * 257 = 65535 and 128 * 257 = 32896.
  const pixman_color_t colour{static_cast<uint16_t>(R * 257), static_cast<uint16_t>(G * 257),
                              static_cast<uint16_t>(B * 257), static_cast<uint16_t>(A * 257)};
  return TImage(pixman_image_create_solid_fill(&colour));
}

// The vertex colour as a mask: multiplying each channel of the texel by the
// colour times its alpha (component alpha) or, Unified, by the alpha alone.
TImage TintMask(uint32_t Color, bool Unified) {
  // Colour is ARGB with alpha in the top byte; times rounds c * a / 255 to the nearest value, so c
  // = 200 with a = 128 gives (25600 + 127) / 255 = 100.
  const uint32_t a = Color >> 24;
  // The same alpha in every channel, so the mask scales the whole source by alpha alone.
  if (Unified) return Solid(a, a, a, a);
  const auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
  TImage mask =
      Solid(a, times((Color >> 16) & 0xFF), times((Color >> 8) & 0xFF), times(Color & 0xFF));
  // With component alpha, each of R, G and B in the mask scales the matching source channel, which
  // is how the tint reaches the colours.
  pixman_image_set_component_alpha(mask.get(), 1);
  return mask;
}

// True when all three colour bytes are 0xFF, whatever the alpha: only the alpha can change the
// texel.
bool White(uint32_t Color) {
  return (Color & 0x00FFFFFFu) == 0x00FFFFFFu;
}

// The pixels of the picture a parallelogram can touch.
pixman_box32_t Bounds(const std::array<TPoint, 4>& P) {
  // Starts from corner 0 and widens over all four corners; floor and ceil round outward, so
  // corners at x 10.5 and 20.2 give 10..21, and clamping makes a quad wholly off screen an empty
  // box.
  double left = P[0].X, right = P[0].X, top = P[0].Y, bottom = P[0].Y;
  for (const TPoint& p : P) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  const auto clampX = [](double V) { return static_cast<int32_t>(std::clamp(V, 0.0, 640.0)); };
  const auto clampY = [](double V) { return static_cast<int32_t>(std::clamp(V, 0.0, 480.0)); };
  return {clampX(std::floor(left)), clampY(std::floor(top)), clampX(std::ceil(right)),
          clampY(std::ceil(bottom))};
}

// A clip region of many small boxes costs the compositor next to nothing.
constexpr int32_t FinestTile = 4;
// Parts that still cover this share of the cell save too little to clip to.
constexpr double WorthClipping = 0.85;

// A zero-width or inverted box counts as empty, which Bounds yields for quads outside the picture.
bool Empty(const pixman_box32_t& Box) {
  return Box.x2 <= Box.x1 || Box.y2 <= Box.y1;
}

}  // namespace

// Keeps the pixman handle of the picture behind a pointer owned by the compositor.
struct TCpuCompositor::TImages {
  TImage Picture;
};

TCpuCompositor::TCpuCompositor()
    : Picture(static_cast<size_t>(BackBufferWidth) * BackBufferHeight, 0),
      Images(std::make_unique<TImages>()) {
  // The image borrows Picture's storage, with a stride of four bytes per pixel; nothing here
  // resizes Picture, so the pointer stays valid for the compositor's life.
  Images->Picture.reset(pixman_image_create_bits(PIXMAN_x8r8g8b8, BackBufferWidth, BackBufferHeight,
                                                 Picture.data(), BackBufferWidth * 4));
}

TCpuCompositor::~TCpuCompositor() = default;

void TCpuCompositor::Clear(uint32_t Color) {
  // The alpha byte is set to opaque; the x8 format ignores it when compositing.
  std::fill(Picture.begin(), Picture.end(), Color | 0xFF000000u);
}

// A null texture means a flat-coloured quad.
double TCpuCompositor::Draw(const TSXPolygon& Polygon, bool VisibleParts) {
  return Polygon.Texture != nullptr ? DrawTextured(Polygon, VisibleParts) : DrawFilled(Polygon);
}

namespace {

// Composites Source through the vertex colour with the game's blend: additive
// (source times its alpha, added) or, for every other, alpha blending.
// Returns how many passes over the pixels it took.
int Blend(pixman_image_t* Picture, pixman_image_t* Source, int32_t BlendMode, uint32_t Color,
          const pixman_box32_t& Box) {
  // Every pass composites the same box at matching source, mask and destination offsets; the clip
  // set on Picture narrows what is written.
  const int32_t x = Box.x1, y = Box.y1, w = Box.x2 - Box.x1, h = Box.y2 - Box.y1;
  // Opaque white needs no mask at all.
  const bool plain = Color == 0xFFFFFFFFu;
  // Blend 1 adds; the texels are premultiplied, so ADD sums the source times its alpha with the
  // picture, through a tint mask unless the colour is plain.
  if (BlendMode == 1) {
    TImage mask = plain ? nullptr : TintMask(Color, White(Color));
    pixman_image_composite32(PIXMAN_OP_ADD, Source, mask.get(), Picture, x, y, 0, 0, x, y, w, h);
    return 1;
  }
  // A white tint under alpha blending changes only coverage: OVER with a unified mask scales the
  // whole premultiplied texel by the tint's alpha.
  if (White(Color)) {
    TImage mask = plain ? nullptr : TintMask(Color, true);
    pixman_image_composite32(PIXMAN_OP_OVER, Source, mask.get(), Picture, x, y, 0, 0, x, y, w, h);
    return 1;
  }
  // A tinted sprite covers by its own alpha, not by the tint's colours: take
  // away what it covers, then add the tinted colour.
  TImage cover = TintMask(Color, true);
  // OUT_REVERSE scales the picture by one minus source alpha times tint alpha; the ADD pass then
  // puts in the per-channel tinted texel, and together they match OVER with a coloured tint.
  pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, Source, cover.get(), Picture, x, y, 0, 0, x, y, w,
                           h);
  TImage tint = TintMask(Color, false);
  pixman_image_composite32(PIXMAN_OP_ADD, Source, tint.get(), Picture, x, y, 0, 0, x, y, w, h);
  // Two passes write each clipped pixel twice, and the caller's count reflects that.
  return 2;
}

// The pixels of Box that Clip lets through.
double ClippedArea(pixman_region32_t& Clip, const pixman_box32_t& Box) {
  // Intersects the clip with Box and sums the rectangles pixman returns; a region's rectangles do
  // not overlap, so no pixel counts twice.
  pixman_region32_t inside;
  pixman_region32_init(&inside);
  pixman_region32_intersect_rect(&inside, &Clip, Box.x1, Box.y1,
                                 static_cast<uint32_t>(Box.x2 - Box.x1),
                                 static_cast<uint32_t>(Box.y2 - Box.y1));
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&inside, &count);
  double area = 0;
  for (int i = 0; i < count; ++i) {
    area += static_cast<double>(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
  }
  // Frees the rectangles the intersection allocated.
  pixman_region32_fini(&inside);
  return area;
}

}  // namespace

double TCpuCompositor::DrawTextured(const TSXPolygon& Polygon, bool VisibleParts) {
  TDGTexture& texture = *Polygon.Texture;
  const double tw = texture.Width(), th = texture.Height();
  const std::array<TPoint, 4> p{Corner(Polygon, 0), Corner(Polygon, 1), Corner(Polygon, 2),
                                Corner(Polygon, 3)};
  // Texel coordinates of the corners along each side.
  const double u0 = Polygon.Vertices[0].U * tw, u1 = Polygon.Vertices[1].U * tw;
  // Only vertices 0, 1 and 2 enter the mapping: 0 to 1 is the u edge, 0 to 2 the v edge, and
  // vertex 3 is not read here.
  const double v0 = Polygon.Vertices[0].V * th, v2 = Polygon.Vertices[2].V * th;
  // The cell is the texel rectangle the quad samples, rounded and clamped to the texture; U
  // 0.25..0.5 on a 64-wide texture gives Left 16, Right 32, and min/max keep mirrored UVs a proper
  // rectangle.
  const TRect cell{
      std::clamp(static_cast<int32_t>(std::lround(std::min(u0, u1))), 0, texture.Width()),
      std::clamp(static_cast<int32_t>(std::lround(std::min(v0, v2))), 0, texture.Height()),
      std::clamp(static_cast<int32_t>(std::lround(std::max(u0, u1))), 0, texture.Width()),
      std::clamp(static_cast<int32_t>(std::lround(std::max(v0, v2))), 0, texture.Height())};
  const int32_t cw = cell.Right - cell.Left, ch = cell.Bottom - cell.Top;
  const double e1x = p[1].X - p[0].X, e1y = p[1].Y - p[0].Y;
  const double e2x = p[2].X - p[0].X, e2y = p[2].Y - p[0].Y;
  // det is the signed area spanned by the two edges; near zero the quad is a line and has no
  // inverse.
  const double det = e1x * e2y - e1y * e2x;
  // Empty cells and flat quads draw nothing and count 0 pixels.
  if (cw <= 0 || ch <= 0 || std::abs(det) < 1e-9) return 0;
  const pixman_box32_t box = Bounds(p);
  if (Empty(box)) return 0;

  // From a point of the picture to its texel in the cell: the inverse of the
  // quad's own mapping.
  const double du = (u1 - u0) / det, dv = (v2 - v0) / det;
  pixman_f_transform_t f{};
  f.m[0][0] = du * e2y;
  f.m[0][1] = -du * e2x;
  f.m[0][2] = (u0 - cell.Left) - du * (e2y * p[0].X - e2x * p[0].Y);
  f.m[1][0] = -dv * e1y;
  f.m[1][1] = dv * e1x;
  f.m[1][2] = (v0 - cell.Top) - dv * (e1x * p[0].Y - e1y * p[0].X);
  f.m[2][2] = 1;
  pixman_transform_t transform;
  // The matrix is converted to pixman's fixed point; if a coefficient does not fit, nothing is
  // drawn.
  if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return 0;

  const std::vector<uint32_t>& texels = texture.PremultipliedPixels();
  // The source starts at the cell's top-left texel with the full texture's row stride, so it sees
  // only the cw x ch cell without copying; it is used only as a composite source.
  TImage source(pixman_image_create_bits(PIXMAN_a8r8g8b8, cw, ch,
                                         const_cast<uint32_t*>(texels.data()) +
                                             static_cast<size_t>(cell.Top) * texture.Width() +
                                             cell.Left,
                                         texture.Width() * 4));
  pixman_image_set_transform(source.get(), &transform);
  // Polygon.Filter chooses bilinear over nearest sampling.
  pixman_image_set_filter(
      source.get(), Polygon.Filter ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  // Outside the cell nothing is drawn: the quad's own edges.
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_NONE);

  // Only the parts of the cell that change the picture are worth sampling.
  std::vector<pixman_box32_t> parts;
  // With VisibleParts off, or a blend that has no visibility rule, the whole bounding box is
  // drawn.
  const std::optional<TCellVisibility> visibility = CellVisibilityOf(Polygon.Blend);
  if (VisibleParts && visibility) {
    // A mesh with no patches leaves nothing visible, so the quad returns 0 before any compositing.
    const TCellMesh& mesh = texture.CellMesh(cell, *visibility, FinestTile);
    if (mesh.Patches.empty()) return 0;
    // Clipping is kept only when the patches cover less than WorthClipping of the cell; otherwise
    // parts stays empty and the whole box is drawn.
    if (!mesh.WholeCell() && mesh.Coverage() < WorthClipping) {
      // Maps a cell-relative texel forward onto the picture: s and t are fractions along the u and
      // v edges, so texel u0, v0 lands on p[0].
      const auto at = [&](double X, double Y) {
        const double s = (X + cell.Left - u0) / (u1 - u0), t = (Y + cell.Top - v0) / (v2 - v0);
        return TPoint{p[0].X + s * e1x + t * e2x, p[0].Y + s * e1y + t * e2y};
      };
      for (const TCellPatch& patch : mesh.Patches) {
        // Each patch's four corners are mapped and boxed, so a turned patch gets axis-aligned
        // picture bounds that are somewhat larger than the patch.
        const pixman_box32_t part =
            Bounds({at(patch.Left, patch.Top), at(patch.Right, patch.Top),
                    at(patch.Left, patch.Bottom), at(patch.Right, patch.Bottom)});
        if (!Empty(part)) parts.push_back(part);
      }
      // All patches fell outside the picture, so nothing is drawn.
      if (parts.empty()) return 0;
    }
  }
  pixman_region32_t clip;
  // Without parts the clip is the whole box, so the same ClippedArea call counts pixels in both
  // cases.
  if (parts.empty()) {
    pixman_region32_init_rect(&clip, box.x1, box.y1, static_cast<uint32_t>(box.x2 - box.x1),
                              static_cast<uint32_t>(box.y2 - box.y1));
  } else {
    // pixman merges overlapping part boxes into one valid region.
    pixman_region32_init_rects(&clip, parts.data(), static_cast<int>(parts.size()));
  }
  // The clip stays on the shared picture only for this Blend call and is removed right after, so
  // DrawFilled and later quads are not limited by it.
  pixman_image_set_clip_region32(Images->Picture.get(), &clip);
  const int passes =
      Blend(Images->Picture.get(), source.get(), Polygon.Blend, Polygon.Vertices[0].Diffuse, box);
  pixman_image_set_clip_region32(Images->Picture.get(), nullptr);
  // Counts clipped pixels times passes: a 10 x 10 box fully inside the clip under a tinted alpha
  // blend counts 200.
  const double filled = passes * ClippedArea(clip, box);
  pixman_region32_fini(&clip);
  return filled;
}

double TCpuCompositor::DrawFilled(const TSXPolygon& Polygon) {
  // Vertex 0's colour fills the whole quad.
  const uint32_t c = Polygon.Vertices[0].Diffuse;
  const uint32_t a = c >> 24;
  const auto times = [a](uint32_t v) { return (v * a + 127) / 255; };
  // The colour is premultiplied by its alpha, which OVER and ADD expect from the source.
  TImage colour = Solid(a, times((c >> 16) & 0xFF), times((c >> 8) & 0xFF), times(c & 0xFF));
  const auto fixed = [](double V) { return pixman_double_to_fixed(V); };
  std::array<pixman_triangle_t, 2> triangles{};
  // Triangles 0-1-2 and 1-3-2 cover the quad with vertex 3 opposite vertex 0, the split SXScene
  // also uses.
  const std::array<std::array<size_t, 3>, 2> corners{{{0, 1, 2}, {1, 3, 2}}};
  for (size_t i = 0; i < 2; ++i) {
    const TPoint a0 = Corner(Polygon, corners[i][0]), a1 = Corner(Polygon, corners[i][1]);
    const TPoint a2 = Corner(Polygon, corners[i][2]);
    triangles[i] = {
        {fixed(a0.X), fixed(a0.Y)}, {fixed(a1.X), fixed(a1.Y)}, {fixed(a2.X), fixed(a2.Y)}};
  }
  // PIXMAN_a1 makes coverage all or nothing, with no smoothed edges; blend 1 adds and every other
  // blend uses OVER.
  pixman_composite_triangles(Polygon.Blend == 1 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, colour.get(),
                             Images->Picture.get(), PIXMAN_a1, 0, 0, 0, 0, 2, triangles.data());
  // The count comes from AreaOnPicture over the four corners, not from the rasterised triangles.
  return AreaOnPicture(
      {Corner(Polygon, 0), Corner(Polygon, 1), Corner(Polygon, 2), Corner(Polygon, 3)});
}

}  // namespace platform
