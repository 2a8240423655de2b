#pragma once

#include <array>

namespace platform {

struct TPicturePoint {
  double X, Y;
};

// How many pixels of the 640 x 480 picture a quad covers: the area of the part
// of it that lies on the picture. The corners come in the order the scene
// draws them, as a strip of the triangles (0, 1, 2) and (1, 3, 2); the quad is
// convex (a parallelogram, as every sprite is).
double AreaOnPicture(const std::array<TPicturePoint, 4>& Quad);

}  // namespace platform
