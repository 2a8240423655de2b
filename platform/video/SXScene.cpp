#include "platform/video/SXScene.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/video/CellMesh.h"
#include "platform/video/CpuCompositor.h"
#include "platform/video/DGCarad.h"
#include "platform/video/PictureArea.h"

namespace platform {

namespace {

SDL_BlendMode SdlBlendMode(int32_t Blend) {
  switch (Blend) {
    case 0:
      return SDL_BLENDMODE_NONE;
    case 1:
      return SDL_BLENDMODE_ADD;
    case 3:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                        SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    case 4:
      return SDL_BLENDMODE_MOD;
    // Cut-out: our keyed textures are fully opaque or fully clear, so
    // blending gives the same picture as an alpha test.
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// In pixels of the picture: 64 x 64.
constexpr double SmallestSplitQuad = 4096;
// What one more part costs Mesa's rasteriser (its setup and binning), in
// pixels filled in the same time.
constexpr double PartCost = 512;

bool IsOpaqueBlend(int32_t Blend) {
  return Blend == 0 || Blend == 5;
}

SDL_Vertex SdlVertex(const TSXPolygon& Polygon, const TSXVertex& V) {
  const uint32_t c = V.Diffuse;
  return SDL_Vertex{{Polygon.Position.X + V.X, Polygon.Position.Y + V.Y},
                    {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                     static_cast<Uint8>(c >> 24)},
                    {V.U, V.V}};
}

// Consecutive quads that share texture, blend and filter become one call.
class TBatch {
 public:
  TBatch(SDL_Renderer* Renderer, bool UseMeshes, int& DrawCalls, double& FilledPixels,
         std::vector<SDL_Vertex>& Vertices, std::vector<int>& Indices)
      : Renderer(Renderer),
        UseMeshes(UseMeshes),
        DrawCalls(DrawCalls),
        FilledPixels(FilledPixels),
        Vertices(Vertices),
        Indices(Indices) {}
  ~TBatch() { Flush(); }

  void Add(const TSXPolygon& Polygon) {
    const bool sameState = !Vertices.empty() && Polygon.Texture == Texture &&
                           Polygon.Blend == Blend && Polygon.Filter == Filter;
    if (!sameState) {
      Flush();
      Texture = Polygon.Texture;
      Blend = Polygon.Blend;
      Filter = Polygon.Filter;
    }
    std::array<SDL_Vertex, 4> quad;
    for (size_t i = 0; i < 4; ++i) quad[i] = SdlVertex(Polygon, Polygon.Vertices[i]);
    const double whole = AreaOnPicture(Corners(quad));
    if (!SplitsIntoParts(Polygon, quad, whole)) {
      AddQuad(quad);
      FilledPixels += whole;
      return;
    }
    for (const auto& part : Parts) AddQuad(part);
    FilledPixels += PartsArea;
  }

  void Flush() {
    if (Vertices.empty()) return;
    SDL_Texture* handle = nullptr;
    SDL_BlendMode mode = SdlBlendMode(Blend);
    if (Texture != nullptr) {
      handle = Texture->Handle(Filter);
      if (SDL_SetTextureBlendMode(handle, mode) != 0) {
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
      }
    } else if (SDL_SetRenderDrawBlendMode(Renderer, mode) != 0) {
      SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(Renderer, handle, Vertices.data(), static_cast<int>(Vertices.size()),
                       Indices.data(), static_cast<int>(Indices.size()));
    ++DrawCalls;
    Vertices.clear();
    Indices.clear();
  }

 private:
  void AddQuad(const std::array<SDL_Vertex, 4>& Quad) {
    const int base = static_cast<int>(Vertices.size());
    Vertices.insert(Vertices.end(), Quad.begin(), Quad.end());
    for (int i : {0, 1, 2, 1, 3, 2}) Indices.push_back(base + i);
  }

  // Whether the quad is drawn in parts (left in Parts): only a textured quad
  // under a blend that a clear texel leaves alone, and only where the pixels
  // saved outweigh what the parts cost the renderer.
  bool SplitsIntoParts(const TSXPolygon& Polygon, const std::array<SDL_Vertex, 4>& Quad,
                       double Whole) {
    // Nearest sampling would pick the texel across a boundary where a part's
    // texture coordinates round apart from the whole quad's: a visible change.
    if (!UseMeshes || Polygon.Texture == nullptr || !Polygon.Filter || Small(Quad)) return false;
    if (!SameColor(Quad[0].color, Quad[1].color) || !SameColor(Quad[0].color, Quad[2].color) ||
        !SameColor(Quad[0].color, Quad[3].color))
      return false;
    const std::optional<TCellVisibility> visibility = CellVisibilityOf(Polygon.Blend);
    if (!visibility) return false;
    const auto w = static_cast<float>(Polygon.Texture->Width());
    const auto h = static_cast<float>(Polygon.Texture->Height());
    const TRect cell = CellOf(Polygon, w, h);
    // The patches are laid out from the cell's top-left texel, which a mirrored
    // quad has at another corner.
    MirroredU = Polygon.Vertices[0].U > Polygon.Vertices[1].U;
    MirroredV = Polygon.Vertices[0].V > Polygon.Vertices[2].V;
    double best = Whole;
    bool split = false;
    // A quad wholly on the picture has every part there too, so its parts'
    // area and count follow from the mesh alone; only a quad across the
    // picture's edge needs its parts looked at one by one.
    const double full = Area(Quad);
    const bool inside = Whole >= full * 0.999;
    // Coarse tiles suit a cell drawn a little larger than itself, fine ones a
    // ring grown over the whole picture.
    for (int32_t tile : {8, 4}) {
      const TCellMesh& mesh = Polygon.Texture->CellMesh(cell, *visibility, tile);
      if (mesh.WholeCell()) continue;
      const double area = inside ? full * mesh.Coverage() : MakeParts(Quad, mesh, true);
      const size_t count = inside ? mesh.Patches.size() : Candidate.size();
      const double cost = area + PartCost * static_cast<double>(count);
      if (cost >= best) continue;
      if (inside) MakeParts(Quad, mesh, false);
      best = cost;
      split = true;
      Parts.swap(Candidate);
      PartsArea = area;
    }
    return split;
  }

  // The mesh's patches as quads, into Candidate; with Clip, only those that
  // reach the picture (a ring grown to thousands of pixels has most of its
  // parts off it). Returns the area they cover on the picture, if clipped.
  double MakeParts(const std::array<SDL_Vertex, 4>& Quad, const TCellMesh& Mesh, bool Clip) {
    Candidate.clear();
    double area = 0;
    const auto mw = static_cast<float>(Mesh.Width), mh = static_cast<float>(Mesh.Height);
    for (const TCellPatch& patch : Mesh.Patches) {
      const float s0 = patch.Left / mw, t0 = patch.Top / mh;
      const float s1 = patch.Right / mw, t1 = patch.Bottom / mh;
      const std::array<SDL_Vertex, 4> part{Between(Quad, s0, t0), Between(Quad, s1, t0),
                                           Between(Quad, s0, t1), Between(Quad, s1, t1)};
      if (Clip) {
        const double on = AreaOnPicture(Corners(part));
        if (on <= 0) continue;
        area += on;
      }
      Candidate.push_back(part);
    }
    return area;
  }

  static TRect CellOf(const TSXPolygon& Polygon, float W, float H) {
    const float u0 = Polygon.Vertices[0].U, u1 = Polygon.Vertices[1].U;
    const float v0 = Polygon.Vertices[0].V, v1 = Polygon.Vertices[2].V;
    return {static_cast<int32_t>(std::lround(std::min(u0, u1) * W)),
            static_cast<int32_t>(std::lround(std::min(v0, v1) * H)),
            static_cast<int32_t>(std::lround(std::max(u0, u1) * W)),
            static_cast<int32_t>(std::lround(std::max(v0, v1) * H))};
  }

  // Each part costs the renderer a setup of its own: only a quad that fills
  // many pixels gains from being drawn in parts.
  static bool Small(const std::array<SDL_Vertex, 4>& Q) { return Area(Q) < SmallestSplitQuad; }

  // The area of the parallelogram, on the picture or not.
  static double Area(const std::array<SDL_Vertex, 4>& Q) {
    const double ax = Q[1].position.x - Q[0].position.x, ay = Q[1].position.y - Q[0].position.y;
    const double bx = Q[2].position.x - Q[0].position.x, by = Q[2].position.y - Q[0].position.y;
    return std::abs(ax * by - ay * bx);
  }

  // The point of the quad at (S, T) of the cell, S across and T down from its
  // top-left texel; position and texture coordinates alike.
  SDL_Vertex Between(const std::array<SDL_Vertex, 4>& Q, float S, float T) const {
    if (MirroredU) S = 1 - S;
    if (MirroredV) T = 1 - T;
    const float w00 = (1 - S) * (1 - T), w10 = S * (1 - T), w01 = (1 - S) * T, w11 = S * T;
    const auto mix = [&](float A, float B, float C, float D) {
      return w00 * A + w10 * B + w01 * C + w11 * D;
    };
    return {{mix(Q[0].position.x, Q[1].position.x, Q[2].position.x, Q[3].position.x),
             mix(Q[0].position.y, Q[1].position.y, Q[2].position.y, Q[3].position.y)},
            Q[0].color,
            {mix(Q[0].tex_coord.x, Q[1].tex_coord.x, Q[2].tex_coord.x, Q[3].tex_coord.x),
             mix(Q[0].tex_coord.y, Q[1].tex_coord.y, Q[2].tex_coord.y, Q[3].tex_coord.y)}};
  }

  static std::array<TPicturePoint, 4> Corners(const std::array<SDL_Vertex, 4>& Q) {
    std::array<TPicturePoint, 4> corners{};
    for (size_t i = 0; i < 4; ++i) corners[i] = {Q[i].position.x, Q[i].position.y};
    return corners;
  }

  static bool SameColor(SDL_Color A, SDL_Color B) {
    return A.r == B.r && A.g == B.g && A.b == B.b && A.a == B.a;
  }

  SDL_Renderer* Renderer;
  bool UseMeshes;
  int& DrawCalls;
  double& FilledPixels;
  TDGTexture* Texture = nullptr;
  int32_t Blend = 0;
  bool Filter = false;
  bool MirroredU = false;
  bool MirroredV = false;
  std::vector<std::array<SDL_Vertex, 4>> Parts, Candidate;
  double PartsArea = 0;
  std::vector<SDL_Vertex>& Vertices;
  std::vector<int>& Indices;
};

}  // namespace

struct TSXScene::TBatchBuffers {
  std::vector<SDL_Vertex> Vertices;
  std::vector<int> Indices;
};

TSXScene::TSXScene(TDGCarad& DGCarad)
    : DGCarad(DGCarad), Buffers(std::make_unique<TBatchBuffers>()) {}

TSXScene::~TSXScene() = default;

void TSXScene::Clear(uint32_t Flags, uint32_t Color, float /*Z*/, uint32_t /*Stencil*/) {
  if ((Flags & 1) != 0) DGCarad.Clear(Color);
}

void TSXScene::PushPolygon(const TSXPolygon& Polygon) {
  // A picture nobody sees is never drawn: its quads need no queueing nor sorting.
  if (!DGCarad.PictureSeen) return;
  if (Polygon.Overlay) {
    Overlay.push_back(Polygon);
    Overlay.back().Z = 0;
  } else if (Polygon.Z < 0) {
    return;
  } else if (IsOpaqueBlend(Polygon.Blend)) {
    Opaque.push_back(Polygon);
  } else {
    Translucent.push_back(Polygon);
  }
}

void TSXScene::Render() {
  DrawCalls = 0;
  FilledPixels = 0;
  // Without a depth buffer, far-to-near order stands in for the depth test;
  // quads at equal depth keep their call order.
  const auto farFirst = [](const TSXPolygon& A, const TSXPolygon& B) { return A.Z > B.Z; };
  std::stable_sort(Opaque.begin(), Opaque.end(), farFirst);
  std::stable_sort(Translucent.begin(), Translucent.end(), farFirst);
  DrawQueue(Opaque);
  DrawQueue(Translucent);
  DrawQueue(Overlay);
  // clear() keeps the capacity: a steady frame allocates nothing.
  Opaque.clear();
  Translucent.clear();
  Overlay.clear();
}

void TSXScene::DrawQueue(const std::vector<TSXPolygon>& Queue) {
  if (TCpuCompositor* compositor = DGCarad.Compositor()) {
    // Counted as the GL path counts its calls: one per run of equal state.
    const TSXPolygon* previous = nullptr;
    for (const TSXPolygon& polygon : Queue) {
      FilledPixels += compositor->Draw(polygon, DrawVisibleParts);
      if (previous == nullptr || previous->Texture != polygon.Texture ||
          previous->Blend != polygon.Blend || previous->Filter != polygon.Filter)
        ++DrawCalls;
      previous = &polygon;
    }
    return;
  }
  TBatch batch(DGCarad.Renderer(), DrawVisibleParts, DrawCalls, FilledPixels, Buffers->Vertices,
               Buffers->Indices);
  for (const TSXPolygon& polygon : Queue) batch.Add(polygon);
}

}  // namespace platform
