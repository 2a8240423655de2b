#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system/MathPack.h"

namespace platform {

class TDGCarad;
class TDGTexture;

// One corner of a screen-space quad: its offset from the quad's position,
// its colour (multiplying the texel) and its texture coordinates.
struct TSXVertex {
  float X, Y;
  uint32_t Diffuse;
  uint32_t Specular;
  float U, V;
};

// A quad as queued: four corners drawn as a strip of two triangles
// (0, 1, 2) and (1, 3, 2).
struct TSXPolygon {
  TVector2 Position;
  float Z;
  std::array<TSXVertex, 4> Vertices;
  TDGTexture* Texture;  // none: filled with the vertex colours
  int32_t Blend;
  bool Filter;  // bilinear sampling
  bool Overlay;
};

// Blend modes, by index: 0 plain copy, 1 additive (source times source alpha
// plus destination), 2 alpha blending, 3 darken by the source colour,
// 4 multiply by the source colour, 5 cut-out.
inline constexpr int32_t BlendCount = 6;

// The scene: quads are queued during a frame and drawn, in their order, by
// Render. Opaque quads (blends 0 and 5) are drawn first, then translucent
// ones far to near, then the overlay queue in call order on top of all.
class TSXScene {
 public:
  explicit TSXScene(TDGCarad& DGCarad);
  virtual ~TSXScene();
  TSXScene(const TSXScene&) = delete;
  TSXScene& operator=(const TSXScene&) = delete;

  // Flag 1 clears the picture to Color; depth and stencil have nothing to clear.
  void Clear(uint32_t Flags, uint32_t Color, float Z, uint32_t Stencil);
  void PushPolygon(const TSXPolygon& Polygon);
  // Draws every queued quad and empties the queues.
  void Render();

  // What has been queued since the last Render (for tests and tools).
  const std::vector<TSXPolygon>& OpaqueQueue() const { return Opaque; }
  const std::vector<TSXPolygon>& TranslucentQueue() const { return Translucent; }
  const std::vector<TSXPolygon>& OverlayQueue() const { return Overlay; }
  // How many draw calls the last Render made (none while the picture is unseen).
  int LastDrawCalls() const { return DrawCalls; }
  // How many pixels the last Render sent to be filled (a pixel drawn twice
  // counts twice).
  double LastFilledPixels() const { return FilledPixels; }

  // Textured quads are drawn as the parts of their cells that change the
  // picture; off, each is drawn whole (the same picture, more pixels filled).
  bool DrawVisibleParts = true;

 protected:
  TDGCarad& DGCarad;

 private:
  void DrawQueue(const std::vector<TSXPolygon>& Queue);

  // Vertex and index arrays reused from frame to frame.
  struct TBatchBuffers;

  std::vector<TSXPolygon> Opaque;
  std::vector<TSXPolygon> Translucent;
  std::vector<TSXPolygon> Overlay;
  std::unique_ptr<TBatchBuffers> Buffers;
  int DrawCalls = 0;
  double FilledPixels = 0;
};

}  // namespace platform
