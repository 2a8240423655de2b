#include "platform/SXScene.h"

#include <SDL.h>

#include <algorithm>

#include "platform/DGCarad.h"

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
  TBatch(SDL_Renderer* Renderer, int& DrawCalls, std::vector<SDL_Vertex>& Vertices,
         std::vector<int>& Indices)
      : Renderer(Renderer), DrawCalls(DrawCalls), Vertices(Vertices), Indices(Indices) {}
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
    const int base = static_cast<int>(Vertices.size());
    for (const TSXVertex& v : Polygon.Vertices) Vertices.push_back(SdlVertex(Polygon, v));
    for (int i : {0, 1, 2, 1, 3, 2}) Indices.push_back(base + i);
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
  SDL_Renderer* Renderer;
  int& DrawCalls;
  TDGTexture* Texture = nullptr;
  int32_t Blend = 0;
  bool Filter = false;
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
  TBatch batch(DGCarad.Renderer(), DrawCalls, Buffers->Vertices, Buffers->Indices);
  for (const TSXPolygon& polygon : Queue) batch.Add(polygon);
}

}  // namespace platform
