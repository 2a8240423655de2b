#include "platform/video/CpuCompositor.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <thread>

#include "platform/system/BackgroundJob.h"
#include "platform/video/CellMesh.h"
#include "platform/video/DGCarad.h"
#include "platform/video/PictureArea.h"
#include "platform/video/SXScene.h"

namespace platform {

namespace {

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
  const pixman_color_t colour{static_cast<uint16_t>(R * 257), static_cast<uint16_t>(G * 257),
                              static_cast<uint16_t>(B * 257), static_cast<uint16_t>(A * 257)};
  return TImage(pixman_image_create_solid_fill(&colour));
}

// The vertex colour as a mask: multiplying each channel of the texel by the
// colour times its alpha (component alpha) or, Unified, by the alpha alone.
TImage TintMask(uint32_t Color, bool Unified) {
  const uint32_t a = Color >> 24;
  if (Unified) return Solid(a, a, a, a);
  const auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
  TImage mask =
      Solid(a, times((Color >> 16) & 0xFF), times((Color >> 8) & 0xFF), times(Color & 0xFF));
  pixman_image_set_component_alpha(mask.get(), 1);
  return mask;
}

bool White(uint32_t Color) {
  return (Color & 0x00FFFFFFu) == 0x00FFFFFFu;
}

// The pixels of the picture a parallelogram can touch.
pixman_box32_t Bounds(const std::array<TPoint, 4>& P) {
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

bool Empty(const pixman_box32_t& Box) {
  return Box.x2 <= Box.x1 || Box.y2 <= Box.y1;
}

// Composites Source through the vertex colour with the game's blend: additive
// (source times its alpha, added) or, for every other, alpha blending.
void Blend(pixman_image_t* Picture, pixman_image_t* Source, int32_t BlendMode, uint32_t Color,
           const pixman_box32_t& Box) {
  const int32_t x = Box.x1, y = Box.y1, w = Box.x2 - Box.x1, h = Box.y2 - Box.y1;
  const bool plain = Color == 0xFFFFFFFFu;
  if (BlendMode == 1) {
    TImage mask = plain ? nullptr : TintMask(Color, White(Color));
    pixman_image_composite32(PIXMAN_OP_ADD, Source, mask.get(), Picture, x, y, 0, 0, x, y, w, h);
    return;
  }
  if (White(Color)) {
    TImage mask = plain ? nullptr : TintMask(Color, true);
    pixman_image_composite32(PIXMAN_OP_OVER, Source, mask.get(), Picture, x, y, 0, 0, x, y, w, h);
    return;
  }
  // A tinted sprite covers by its own alpha, not by the tint's colours: take
  // away what it covers, then add the tinted colour.
  TImage cover = TintMask(Color, true);
  pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, Source, cover.get(), Picture, x, y, 0, 0, x, y, w,
                           h);
  TImage tint = TintMask(Color, false);
  pixman_image_composite32(PIXMAN_OP_ADD, Source, tint.get(), Picture, x, y, 0, 0, x, y, w, h);
}

// The pixels of Box that Clip lets through.
double ClippedArea(pixman_region32_t& Clip, const pixman_box32_t& Box) {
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
  pixman_region32_fini(&inside);
  return area;
}

// A pixman region that frees itself; moving hands its boxes over.
class TRegion {
 public:
  TRegion() { pixman_region32_init(&Region); }
  ~TRegion() { pixman_region32_fini(&Region); }
  TRegion(TRegion&& Other) noexcept : Region(Other.Region) { pixman_region32_init(&Other.Region); }
  TRegion& operator=(TRegion&&) = delete;
  TRegion(const TRegion&) = delete;
  TRegion& operator=(const TRegion&) = delete;
  pixman_region32_t* Get() { return &Region; }

 private:
  pixman_region32_t Region;
};

// A quad worked out and waiting to be composited: a cell's texels through the
// inverse of the quad's mapping, or (no texels) two filled triangles.
struct TJob {
  const uint32_t* Texels = nullptr;
  int32_t Width = 0, Height = 0, Stride = 0;
  pixman_transform_t Transform{};
  bool Filter = false;
  int32_t Blend = 0;
  uint32_t Color = 0;
  pixman_box32_t Box{};
  TRegion Clip;  // the pixels it may change: the parts of its cell, or all of Box
  std::array<pixman_triangle_t, 2> Triangles{};
};

// How many times Blend goes over each pixel.
int Passes(int32_t BlendMode, uint32_t Color) {
  return BlendMode == 1 || White(Color) ? 1 : 2;
}

void Composite(const TJob& Job, pixman_image_t* Picture) {
  if (Job.Texels == nullptr) {
    const uint32_t c = Job.Color;
    const uint32_t a = c >> 24;
    const auto times = [a](uint32_t v) { return (v * a + 127) / 255; };
    TImage colour = Solid(a, times((c >> 16) & 0xFF), times((c >> 8) & 0xFF), times(c & 0xFF));
    pixman_composite_triangles(Job.Blend == 1 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, colour.get(),
                               Picture, PIXMAN_a1, 0, 0, 0, 0, 2, Job.Triangles.data());
    return;
  }
  TImage source(pixman_image_create_bits(PIXMAN_a8r8g8b8, Job.Width, Job.Height,
                                         const_cast<uint32_t*>(Job.Texels), Job.Stride));
  pixman_image_set_transform(source.get(), &Job.Transform);
  pixman_image_set_filter(source.get(), Job.Filter ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  // Outside the cell nothing is drawn: the quad's own edges.
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_NONE);
  Blend(Picture, source.get(), Job.Blend, Job.Color, Job.Box);
}

// Below this many pixels a frame's quads are drawn by the calling thread alone.
constexpr double ParallelFill = 200000;

}  // namespace

struct TCpuCompositor::TQueue {
  std::vector<TJob> Jobs;
  double Filled = 0;
};

int32_t TCpuCompositor::DefaultBands() {
  return static_cast<int32_t>(std::clamp(ThreadsAtWork(), 1u, 4u));
}

TCpuCompositor::TCpuCompositor(int32_t Bands)
    : Bands(std::max(1, Bands)),
      Picture(static_cast<size_t>(BackBufferWidth) * BackBufferHeight, 0),
      Queue(std::make_unique<TQueue>()) {}

TCpuCompositor::~TCpuCompositor() = default;

void TCpuCompositor::Clear(uint32_t Color) {
  // What was queued would be covered anyway.
  Queue->Jobs.clear();
  Queue->Filled = 0;
  std::fill(Picture.begin(), Picture.end(), Color | 0xFF000000u);
}

const std::vector<uint32_t>& TCpuCompositor::Pixels() {
  Flush();
  return Picture;
}

double TCpuCompositor::Draw(const TSXPolygon& Polygon, bool VisibleParts) {
  return Polygon.Texture != nullptr ? DrawTextured(Polygon, VisibleParts) : DrawFilled(Polygon);
}

double TCpuCompositor::DrawTextured(const TSXPolygon& Polygon, bool VisibleParts) {
  TDGTexture& texture = *Polygon.Texture;
  const double tw = texture.Width(), th = texture.Height();
  const std::array<TPoint, 4> p{Corner(Polygon, 0), Corner(Polygon, 1), Corner(Polygon, 2),
                                Corner(Polygon, 3)};
  // Texel coordinates of the corners along each side.
  const double u0 = Polygon.Vertices[0].U * tw, u1 = Polygon.Vertices[1].U * tw;
  const double v0 = Polygon.Vertices[0].V * th, v2 = Polygon.Vertices[2].V * th;
  const TRect cell{
      std::clamp(static_cast<int32_t>(std::lround(std::min(u0, u1))), 0, texture.Width()),
      std::clamp(static_cast<int32_t>(std::lround(std::min(v0, v2))), 0, texture.Height()),
      std::clamp(static_cast<int32_t>(std::lround(std::max(u0, u1))), 0, texture.Width()),
      std::clamp(static_cast<int32_t>(std::lround(std::max(v0, v2))), 0, texture.Height())};
  const int32_t cw = cell.Right - cell.Left, ch = cell.Bottom - cell.Top;
  const double e1x = p[1].X - p[0].X, e1y = p[1].Y - p[0].Y;
  const double e2x = p[2].X - p[0].X, e2y = p[2].Y - p[0].Y;
  const double det = e1x * e2y - e1y * e2x;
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
  if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return 0;

  TJob job;
  job.Texels = texture.PremultipliedPixels().data() +
               static_cast<size_t>(cell.Top) * texture.Width() + cell.Left;
  job.Width = cw;
  job.Height = ch;
  job.Stride = texture.Width() * 4;
  job.Transform = transform;
  job.Filter = Polygon.Filter;
  job.Blend = Polygon.Blend;
  job.Color = Polygon.Vertices[0].Diffuse;
  job.Box = box;

  // Only the parts of the cell that change the picture are worth sampling.
  std::vector<pixman_box32_t> parts;
  const std::optional<TCellVisibility> visibility = CellVisibilityOf(Polygon.Blend);
  if (VisibleParts && visibility) {
    const TCellMesh& mesh = texture.CellMesh(cell, *visibility, FinestTile);
    if (mesh.Patches.empty()) return 0;
    if (!mesh.WholeCell() && mesh.Coverage() < WorthClipping) {
      const auto at = [&](double X, double Y) {
        const double s = (X + cell.Left - u0) / (u1 - u0), t = (Y + cell.Top - v0) / (v2 - v0);
        return TPoint{p[0].X + s * e1x + t * e2x, p[0].Y + s * e1y + t * e2y};
      };
      for (const TCellPatch& patch : mesh.Patches) {
        const pixman_box32_t part =
            Bounds({at(patch.Left, patch.Top), at(patch.Right, patch.Top),
                    at(patch.Left, patch.Bottom), at(patch.Right, patch.Bottom)});
        if (!Empty(part)) parts.push_back(part);
      }
      if (parts.empty()) return 0;
    }
  }
  if (parts.empty()) {
    pixman_region32_reset(job.Clip.Get(), &box);
  } else {
    pixman_region32_fini(job.Clip.Get());
    pixman_region32_init_rects(job.Clip.Get(), parts.data(), static_cast<int>(parts.size()));
  }
  const double filled = Passes(job.Blend, job.Color) * ClippedArea(*job.Clip.Get(), box);
  Queue->Jobs.push_back(std::move(job));
  Queue->Filled += filled;
  return filled;
}

double TCpuCompositor::DrawFilled(const TSXPolygon& Polygon) {
  TJob job;
  job.Blend = Polygon.Blend;
  job.Color = Polygon.Vertices[0].Diffuse;
  const auto fixed = [](double V) { return pixman_double_to_fixed(V); };
  const std::array<std::array<size_t, 3>, 2> corners{{{0, 1, 2}, {1, 3, 2}}};
  for (size_t i = 0; i < 2; ++i) {
    const TPoint a0 = Corner(Polygon, corners[i][0]), a1 = Corner(Polygon, corners[i][1]);
    const TPoint a2 = Corner(Polygon, corners[i][2]);
    job.Triangles[i] = {
        {fixed(a0.X), fixed(a0.Y)}, {fixed(a1.X), fixed(a1.Y)}, {fixed(a2.X), fixed(a2.Y)}};
  }
  const std::array<TPoint, 4> p{Corner(Polygon, 0), Corner(Polygon, 1), Corner(Polygon, 2),
                                Corner(Polygon, 3)};
  job.Box = Bounds(p);
  if (Empty(job.Box)) return 0;
  pixman_region32_reset(job.Clip.Get(), &job.Box);
  Queue->Jobs.push_back(std::move(job));
  const double filled = AreaOnPicture(p);
  Queue->Filled += filled;
  return filled;
}

void TCpuCompositor::Flush() {
  if (Queue->Jobs.empty()) return;
  // A frame of a few sprites is done sooner than a thread is started.
  const int32_t bands = Queue->Filled < ParallelFill ? 1 : Bands;
  const int32_t height = (BackBufferHeight + bands - 1) / bands;
  std::vector<std::thread> workers;
  for (int32_t band = 1; band < bands; ++band) {
    workers.emplace_back([this, band, height] {
      DrawBand(band * height, std::min(BackBufferHeight, (band + 1) * height));
    });
  }
  DrawBand(0, std::min(BackBufferHeight, height));
  for (std::thread& worker : workers) worker.join();
  Queue->Jobs.clear();
  Queue->Filled = 0;
}

// Every band has its own picture image and clip, over its own rows of the
// same pixels, and makes its own source images: the queue is only read.
void TCpuCompositor::DrawBand(int32_t Top, int32_t Bottom) {
  TImage picture(pixman_image_create_bits(PIXMAN_x8r8g8b8, BackBufferWidth, BackBufferHeight,
                                          Picture.data(), BackBufferWidth * 4));
  for (TJob& job : Queue->Jobs) {
    if (job.Box.y2 <= Top || job.Box.y1 >= Bottom) continue;
    // A job across bands is clipped to each; the job's own region is not
    // changed, another band reads it.
    TRegion inBand;
    pixman_region32_t* clip = job.Clip.Get();
    if (job.Box.y1 < Top || job.Box.y2 > Bottom) {
      pixman_region32_intersect_rect(inBand.Get(), clip, 0, Top, BackBufferWidth,
                                     static_cast<uint32_t>(Bottom - Top));
      clip = inBand.Get();
    }
    if (pixman_region32_not_empty(clip)) {
      pixman_image_set_clip_region32(picture.get(), clip);
      Composite(job, picture.get());
      pixman_image_set_clip_region32(picture.get(), nullptr);
    }
  }
}

}  // namespace platform
