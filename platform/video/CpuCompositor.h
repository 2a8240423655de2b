#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct TSXPolygon;

// Draws the scene's quads into the 640 x 480 picture on the CPU, as the GL
// renderer draws them: any turn, bilinear sampling where a quad asks for it,
// the same blends and tints. Used where there is no GL, whose software
// renderer samples magnified sprites point by point and gets quarter turns
// wrong.
class TCpuCompositor {
 public:
  // Bands: how many threads draw a crowded frame (one a band of the picture);
  // by default one a core, at most four.
  explicit TCpuCompositor(int32_t Bands = DefaultBands());
  static int32_t DefaultBands();
  ~TCpuCompositor();
  TCpuCompositor(const TCpuCompositor&) = delete;
  TCpuCompositor& operator=(const TCpuCompositor&) = delete;

  void Clear(uint32_t Color);
  // VisibleParts: sample only the parts of the cell that change the picture.
  // Returns how many pixels were filled (a pixel drawn twice counts twice).
  // The quad's texture is read when the picture is next needed, so it must be
  // kept, unchanged, until then (the scene's textures live for whole frames).
  double Draw(const TSXPolygon& Polygon, bool VisibleParts = true);
  // The picture, ARGB row by row (alpha undefined), with every quad drawn.
  const std::vector<uint32_t>& Pixels();

 private:
  struct TQueue;

  // Quads are worked out when they come and composited when the picture is
  // needed: a crowded frame in bands of the picture, one a thread.
  double DrawTextured(const TSXPolygon& Polygon, bool VisibleParts);
  double DrawFilled(const TSXPolygon& Polygon);
  void Flush();
  void DrawBand(int32_t Top, int32_t Bottom);

  int32_t Bands;
  std::vector<uint32_t> Picture;
  std::unique_ptr<TQueue> Queue;
};

}  // namespace platform
