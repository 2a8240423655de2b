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
  TCpuCompositor();
  ~TCpuCompositor();
  TCpuCompositor(const TCpuCompositor&) = delete;
  TCpuCompositor& operator=(const TCpuCompositor&) = delete;

  void Clear(uint32_t Color);
  // VisibleParts: sample only the parts of the cell that change the picture.
  // Returns how many pixels were filled (a pixel drawn twice counts twice).
  double Draw(const TSXPolygon& Polygon, bool VisibleParts = true);
  // The picture, ARGB row by row (alpha undefined).
  const std::vector<uint32_t>& Pixels() const { return Picture; }

 private:
  struct TImages;

  double DrawTextured(const TSXPolygon& Polygon, bool VisibleParts);
  double DrawFilled(const TSXPolygon& Polygon);

  std::vector<uint32_t> Picture;
  std::unique_ptr<TImages> Images;
};

}  // namespace platform
