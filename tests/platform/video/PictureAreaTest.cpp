/*
 * Tests AreaOnPicture on quads given in strip order. It checks the area of each quad that falls on
 * a 640x480 picture when the quad is inside, turned, over an edge or corner, off the picture,
 * covering it, or wound the other way.
 */
#include "platform/video/PictureArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::AreaOnPicture;
using platform::TPicturePoint;

namespace {

// A square of side Side centred on (X, Y), turned by Angle, corners in the
// scene's strip order.
std::array<TPicturePoint, 4> Square(double X, double Y, double Side, double Angle) {
  // c and s are half the side times cos and sin, so U and V of ±1 reach the four corners.
  const double c = std::cos(Angle) * Side / 2, s = std::sin(Angle) * Side / 2;
  const auto at = [&](double U, double V) {
    return TPicturePoint{X + U * c - V * s, Y + U * s + V * c};
  };
  // Strip order means the two corners of one side, then the two of the opposite side, not the
  // order round the perimeter.
  return {at(-1, -1), at(1, -1), at(-1, 1), at(1, 1)};
}

TEST(PictureAreaTest, CountsOnlyWhatLiesOnThePicture) {
  struct TCase {
    const char* What;
    std::array<TPicturePoint, 4> Quad;
    double Area;
  };
  const double pi = std::numbers::pi;
  const TCase cases[] = {
      {"inside", Square(320, 240, 100, 0), 100 * 100},
      {"inside, turned", Square(320, 240, 100, 0.3), 100 * 100},
      {"half over the left edge", Square(0, 240, 100, 0), 50 * 100},
      {"over a corner", Square(640, 480, 100, 0), 50 * 50},
      {"off the picture", Square(-200, 240, 100, 0), 0},
      {"covering the picture", Square(320, 240, 5000, 0.7), 640 * 480},
      {"a diamond centred on the top edge", Square(320, 0, 100, pi / 4), 100 * 100 / 2.0},
      {"mirrored (corners the other way round)",
       {TPicturePoint{110, 10}, {10, 10}, {110, 60}, {10, 60}},
       100 * 50},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The tolerance grows with the expected area, e.g. about 0.307 for the whole 640x480 picture.
    EXPECT_NEAR(AreaOnPicture(c.Quad), c.Area, 1e-6 * (1 + c.Area));
  }
}

}  // namespace
