/*
 * Collects each frame's quads into opaque, translucent and overlay queues, and draws them through
 * the SDL renderer when Render is called. Opaque and translucent quads are stably sorted far to
 * near before drawing; overlay quads keep their push order and come last. Each queue goes through
 * a TBatch, which merges consecutive quads of the same texture, blend and filter into one geometry
 * call and counts the calls in DrawCalls. On a software renderer a batch draws its quads one by
 * one instead. The vertex and index buffers are owned by the scene and reused across batches and
 * frames.
 */
#include "platform/SXScene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/DGCarad.h"

namespace platform {

namespace {

// Blend 3 scales the destination colour by one minus the source colour and keeps destination
// alpha; 4 multiplies; every value not listed, 2 and 5 included, alpha-blends.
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

// Blends 0 and 5 go to the opaque queue, which is drawn before the translucent one.
bool IsOpaqueBlend(int32_t Blend) {
  return Blend == 0 || Blend == 5;
}

SDL_Vertex SdlVertex(const TSXPolygon& Polygon, const TSXVertex& V) {
  const uint32_t c = V.Diffuse;
  // The ARGB colour is split into SDL's R, G, B, A bytes, and the polygon's position offsets each
  // vertex.
  return SDL_Vertex{{Polygon.Position.X + V.X, Polygon.Position.Y + V.Y},
                    {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                     static_cast<Uint8>(c >> 24)},
                    {V.U, V.V}};
}

bool IsSoftware(SDL_Renderer* Renderer) {
  SDL_RendererInfo info{};
  // A failing info query counts as not software.
  return SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Consecutive quads that share texture, blend and filter become one call.
class TBatch {
 public:
  TBatch(SDL_Renderer* Renderer, int& DrawCalls, std::vector<SDL_Vertex>& Vertices,
         std::vector<int>& Indices)
      : Renderer(Renderer), DrawCalls(DrawCalls), Vertices(Vertices), Indices(Indices) {}
  // Flushing on destruction draws the last batch when DrawQueue's batch leaves scope.
  ~TBatch() { Flush(); }

  void Add(const TSXPolygon& Polygon) {
    // An empty buffer always starts a new batch, so the state fields are set before they are first
    // used.
    const bool sameState = !Vertices.empty() && Polygon.Texture == Texture &&
                           Polygon.Blend == Blend && Polygon.Filter == Filter;
    if (!sameState) {
      Flush();
      Texture = Polygon.Texture;
      Blend = Polygon.Blend;
      Filter = Polygon.Filter;
    }
    const int base = static_cast<int>(Vertices.size());
    for (const TSXVertex& v : Polygon.Vertices) Vertices.push_back(SdlVertex(Polygon, v));
    // Two triangles per quad, 0-1-2 and 1-3-2, offset by the quad's first vertex.
    for (int i : {0, 1, 2, 1, 3, 2}) Indices.push_back(base + i);
  }

  void Flush() {
    if (Vertices.empty()) return;
    SDL_Texture* handle = nullptr;
    SDL_BlendMode mode = SdlBlendMode(Blend);
    if (Texture != nullptr) {
      handle = Texture->Handle(Filter);
      // If the renderer refuses a blend mode, such as a composed one, alpha blending is used
      // instead.
      if (SDL_SetTextureBlendMode(handle, mode) != 0) {
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
      }
    } else if (SDL_SetRenderDrawBlendMode(Renderer, mode) != 0) {
      SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
    }
    if (Software) {
      DrawEachQuad(handle);
    } else {
      SDL_RenderGeometry(Renderer, handle, Vertices.data(), static_cast<int>(Vertices.size()),
                         Indices.data(), static_cast<int>(Indices.size()));
    }
    // One call is counted per flush, even when the software path issues several.
    ++DrawCalls;
    Vertices.clear();
    Indices.clear();
  }

 private:
  // SDL's software rasteriser misplaces texels of textured triangles by up to
  // a pixel, which makes the bitmap font hard to read. Upright quads are
  // copies, which it draws exactly; only turned ones go through triangles.
  void DrawEachQuad(SDL_Texture* Handle) {
    static constexpr int QuadIndices[6] = {0, 1, 2, 1, 3, 2};
    // Steps four vertices at a time, the layout Add writes; any leftover vertices are skipped.
    for (size_t i = 0; i + 4 <= Vertices.size(); i += 4) {
      const SDL_Vertex* q = &Vertices[i];
      if (!Upright(q)) {
        SDL_RenderGeometry(Renderer, Handle, q, 4, QuadIndices, 6);
        continue;
      }
      // Upright means vertex 1 lies right of vertex 0 and vertex 2 below it, so width and height
      // are positive.
      const SDL_FRect dst{q[0].position.x, q[0].position.y, q[1].position.x - q[0].position.x,
                          q[2].position.y - q[0].position.y};
      const SDL_Color c = q[0].color;
      // Untextured upright quads become filled rectangles in their colour, using the draw blend
      // mode Flush set.
      if (Handle == nullptr) {
        SDL_SetRenderDrawColor(Renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(Renderer, &dst);
        continue;
      }
      CopyQuad(Handle, q, dst);
    }
  }

  void CopyQuad(SDL_Texture* Handle, const SDL_Vertex* Q, const SDL_FRect& Dst) {
    int w = 0, h = 0;
    // UVs are turned back into texels by the texture's size and rounded: U 0.25..0.5 on a 64-wide
    // texture gives x 16 and width 16.
    SDL_QueryTexture(Handle, nullptr, nullptr, &w, &h);
    const float uMin = std::min(Q[0].tex_coord.x, Q[1].tex_coord.x);
    const float uMax = std::max(Q[0].tex_coord.x, Q[1].tex_coord.x);
    const float vMin = std::min(Q[0].tex_coord.y, Q[2].tex_coord.y);
    const float vMax = std::max(Q[0].tex_coord.y, Q[2].tex_coord.y);
    const int left = static_cast<int>(std::lround(uMin * w));
    const int top = static_cast<int>(std::lround(vMin * h));
    const SDL_Rect src{left, top, static_cast<int>(std::lround(uMax * w)) - left,
                       static_cast<int>(std::lround(vMax * h)) - top};
    // UVs running backward along an edge mean a mirrored copy.
    int flip = SDL_FLIP_NONE;
    if (Q[0].tex_coord.x > Q[1].tex_coord.x) flip |= SDL_FLIP_HORIZONTAL;
    if (Q[0].tex_coord.y > Q[2].tex_coord.y) flip |= SDL_FLIP_VERTICAL;
    const SDL_Color c = Q[0].color;
    SDL_SetTextureColorMod(Handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(Handle, c.a);
    SDL_RenderCopyExF(Renderer, Handle, &src, &Dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    // The colour is the texture's own setting: draw before the next quad changes it.
    SDL_RenderFlush(Renderer);
  }

  static bool SameColor(SDL_Color A, SDL_Color B) {
    return A.r == B.r && A.g == B.g && A.b == B.b && A.a == B.a;
  }

  // Requires axis-aligned edges, positive size and one colour on all four corners; a turn or
  // gradient goes through geometry.
  static bool Upright(const SDL_Vertex* Q) {
    return Q[0].position.y == Q[1].position.y && Q[2].position.y == Q[3].position.y &&
           Q[0].position.x == Q[2].position.x && Q[1].position.x == Q[3].position.x &&
           Q[1].position.x > Q[0].position.x && Q[2].position.y > Q[0].position.y &&
           SameColor(Q[0].color, Q[1].color) && SameColor(Q[0].color, Q[2].color) &&
           SameColor(Q[0].color, Q[3].color);
  }

  SDL_Renderer* Renderer;
  // Initialised from Renderer, which is declared just before it; the member order must stay.
  bool Software = IsSoftware(Renderer);
  int& DrawCalls;
  TDGTexture* Texture = nullptr;
  int32_t Blend = 0;
  bool Filter = false;
  // The scene's shared buffers, reused by every batch.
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
  // Only bit 0 of Flags clears, to Color; the depth and stencil values are ignored.
  if ((Flags & 1) != 0) DGCarad.Clear(Color);
}

void TSXScene::PushPolygon(const TSXPolygon& Polygon) {
  if (Polygon.Overlay) {
    Overlay.push_back(Polygon);
    // Overlay quads skip the depth sort: Z is reset to 0 and they keep their push order.
    Overlay.back().Z = 0;
  } else if (Polygon.Z < 0) {
    // Quads with negative Z are dropped.
    return;
  } else if (IsOpaqueBlend(Polygon.Blend)) {
    Opaque.push_back(Polygon);
  } else {
    Translucent.push_back(Polygon);
  }
}

void TSXScene::Render() {
  DrawCalls = 0;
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
  // The batch flushes when this function returns, so each queue ends in its own draw call.
  TBatch batch(DGCarad.Renderer(), DrawCalls, Buffers->Vertices, Buffers->Indices);
  for (const TSXPolygon& polygon : Queue) batch.Add(polygon);
}

}  // namespace platform
