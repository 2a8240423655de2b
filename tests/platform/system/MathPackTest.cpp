/*
 * Tests AngleOfXY, the TVector2 helpers and RotateByIndex against exact cases and against the
 * platform's Cos and Sin in Extended precision. Angles must lie in [0, 2π). Rotation indices count
 * 4096 to a full turn and must wrap exactly for any int32_t.
 */
#include "platform/system/MathPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/system/Extended.h"

namespace {

using platform::AngleOfXY;
using platform::Pi;
using platform::RotateByIndex;
using platform::TVector2;
using platform::TwoPi;

struct AngleCase {
  platform::Extended X, Y, Expected;
};

TEST(MathPackTest, AngleOfXYCoversEveryQuadrantAndTheAxes) {
  // (0, 0) must give 3π/2, and (-1, -0.0) must give π rather than a value near 2π. A tiny y gives
  // the tiny angle y / x, not 0.
  const AngleCase cases[] = {
      {1, 0, 0},           {0, 1, Pi / 2},          {-1, 0, Pi},
      {0, -1, 3 * Pi / 2}, {1, -1, 7 * Pi / 4},     {0, 0, 3 * Pi / 2},
      {1, 1, Pi / 4},      {-1, 1, 3 * Pi / 4},     {-1, -1, 5 * Pi / 4},
      {-1, -0.0L, Pi},     {3, 1e-30L, 1e-30L / 3},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(AngleOfXY(c.X, c.Y)), static_cast<double>(c.Expected), 1e-15)
        << "(" << static_cast<double>(c.X) << ", " << static_cast<double>(c.Y) << ")";
  }
}

TEST(MathPackTest, AngleOfXYStaysInOneTurnAndPointsAlongTheVector) {
  // Every whole degree on a circle of radius 5 must come back as its own angle, inside one turn.
  for (int degree = 0; degree < 360; ++degree) {
    const platform::Extended angle = degree * Pi / 180;
    const platform::Extended result = AngleOfXY(5 * platform::Cos(angle), 5 * platform::Sin(angle));
    ASSERT_GE(result, 0.0L) << degree;
    ASSERT_LT(result, TwoPi) << degree;
    EXPECT_NEAR(static_cast<double>(result), static_cast<double>(angle), 1e-12) << degree;
  }
}

TEST(MathPackTest, VectorArithmetic) {
  const TVector2 a = platform::MakeVector(3, -4);
  const TVector2 b = platform::MakeVector(0.5f, 2);
  EXPECT_EQ(a.X, 3.0f);
  EXPECT_EQ(a.Y, -4.0f);
  EXPECT_EQ(platform::VectorAdd(a, b).X, 3.5f);
  EXPECT_EQ(platform::VectorAdd(a, b).Y, -2.0f);
  EXPECT_EQ(platform::VectorSub(a, b).X, 2.5f);
  EXPECT_EQ(platform::VectorSub(a, b).Y, -6.0f);
  // 3 × 0.5 + (-4) × 2 = -6.5; the lengths are 3-4-5 and 6-8-10 triangles.
  EXPECT_EQ(platform::VectorDot(a, b), -6.5f);
  EXPECT_EQ(platform::VectorLength(a), 5.0f);
  EXPECT_EQ(platform::VectorLength({0, 0}), 0.0f);
  EXPECT_EQ(platform::VectorLength({-6, -8}), 10.0f);
}

struct RotateCase {
  TVector2 V;
  int32_t Index;
  TVector2 Expected;
};

TEST(MathPackTest, RotateByIndexTurnsClockwiseOnScreen) {
  // 1024 is a quarter turn: (1, 0) goes to (0, 1), clockwise with y pointing down, and (3, 4) goes
  // to (-4, 3). INT32_MIN is a whole number of 4096-index turns, so it leaves (7, -2) unchanged.
  const RotateCase cases[] = {
      {{1, 0}, 0, {1, 0}},
      {{1, 0}, 1024, {0, 1}},
      {{1, 0}, 2048, {-1, 0}},
      {{1, 0}, 3072, {0, -1}},
      {{1, 0}, -1024, {0, -1}},
      {{1, 0}, 4096 + 1024, {0, 1}},
      {{1, 0}, 512, {std::sqrt(0.5f), std::sqrt(0.5f)}},
      {{3, 4}, 1024, {-4, 3}},
      {{20, 0}, -2048, {-20, 0}},
      {{7, -2}, std::numeric_limits<int32_t>::min(), {7, -2}},
  };
  for (const auto& c : cases) {
    const TVector2 r = RotateByIndex(c.V, c.Index);
    EXPECT_NEAR(r.X, c.Expected.X, 1e-6) << c.Index;
    EXPECT_NEAR(r.Y, c.Expected.Y, 1e-6) << c.Index;
  }
}

TEST(MathPackTest, RotateByIndexWrapsNegativeAndLargeIndicesExactly) {
  const TVector2 v{13.5f, -2.25f};
  for (int32_t index : {0, 1, 1023, 1024, 2047, 3072, 4095}) {
    const TVector2 r = RotateByIndex(v, index);
    for (int32_t other : {index - 4096, index + 4096, index - 4096 * 100}) {
      const TVector2 w = RotateByIndex(v, other);
      // Compared for equality, not nearness: the result must depend only on the index modulo 4096.
      EXPECT_EQ(r.X, w.X) << index << " vs " << other;
      EXPECT_EQ(r.Y, w.Y) << index << " vs " << other;
    }
  }
}

TEST(MathPackTest, RotateByIndexMatchesTheTurnForEveryIndex) {
  const TVector2 v{100, 30};
  for (int32_t index = 0; index < 4096; ++index) {
    const platform::Extended angle = index * TwoPi / 4096;
    const TVector2 r = RotateByIndex(v, index);
    // Every index is checked against x cos - y sin and x sin + y cos, within 1e-4 at a radius of
    // about 104.
    ASSERT_NEAR(r.X, static_cast<double>(v.X * platform::Cos(angle) - v.Y * platform::Sin(angle)),
                1e-4)
        << index;
    ASSERT_NEAR(r.Y, static_cast<double>(v.X * platform::Sin(angle) + v.Y * platform::Cos(angle)),
                1e-4)
        << index;
  }
}

}  // namespace
