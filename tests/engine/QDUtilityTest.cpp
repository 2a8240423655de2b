#include "engine/QDUtility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/system/Extended.h"

namespace {

using engine::TVector2;
using platform::Pi;

TEST(QDUtilityTest, InPlaceArithmeticAndNegation) {
  TVector2 a{1.5f, -2};
  engine::VectorAddTo(a, {0.5f, 4});
  EXPECT_EQ(a.X, 2.0f);
  EXPECT_EQ(a.Y, 2.0f);
  engine::VectorSubFrom(a, {3, -1});
  EXPECT_EQ(a.X, -1.0f);
  EXPECT_EQ(a.Y, 3.0f);
  const TVector2 n = engine::VectorNegate(a);
  EXPECT_EQ(n.X, 1.0f);
  EXPECT_EQ(n.Y, -3.0f);
}

TEST(QDUtilityTest, LengthSqIsNotRoundedToSingle) {
  // 4097^2 = 16785409 needs 25 bits; a single would round it.
  EXPECT_EQ(engine::VectorLengthSq({4097, 0}), 16785409.0L);
  EXPECT_EQ(engine::VectorLengthSq({3, -4}), 25.0L);
}

struct AngleCase {
  TVector2 A;
  platform::Extended Expected;
};

TEST(QDUtilityTest, VectorAngleIsInMinusPiToPi) {
  const AngleCase cases[] = {
      {{1, 0}, 0},         {{0, 1}, Pi / 2},        {{-1, 0}, Pi},
      {{0, -1}, -Pi / 2},  {{-1, -1}, -3 * Pi / 4}, {{0, 0}, 0},
      {{-1, -0.0f}, Pi},  // a negated (1, 0) still points at pi
      {{-0.0f, 0}, 0},    // a negated zero vector still gives 0
      {{-0.0f, -0.0f}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(engine::VectorAngle(c.A)), static_cast<double>(c.Expected),
                1e-15)
        << c.A.X << ", " << c.A.Y;
  }
}

TEST(QDUtilityTest, VectorRotateTurnsClockwiseOnScreen) {
  const struct {
    TVector2 A;
    platform::Extended Angle;
    TVector2 Expected;
  } cases[] = {
      {{1, 0}, Pi / 2, {0, 1}},
      {{3, 4}, Pi, {-3, -4}},
      {{3, 4}, -Pi / 2, {4, -3}},
      {{14, 0}, 0, {14, 0}},
      {{2, 0}, Pi / 3, {1, std::sqrt(3.0f)}},
  };
  for (const auto& c : cases) {
    const TVector2 r = engine::VectorRotate(c.A, c.Angle);
    EXPECT_NEAR(r.X, c.Expected.X, 1e-6);
    EXPECT_NEAR(r.Y, c.Expected.Y, 1e-6);
  }
}

struct SegmentCase {
  TVector2 A, B, P;
  platform::Extended Expected;
};

TEST(QDUtilityTest, DistanceToSegment) {
  const SegmentCase cases[] = {
      {{0, 0}, {10, 0}, {5, 3}, 3},    // beside the middle
      {{0, 0}, {10, 0}, {-4, 3}, 5},   // before A
      {{0, 0}, {10, 0}, {13, 4}, 5},   // beyond B
      {{0, 0}, {10, 0}, {7, 0}, 0},    // on the segment
      {{0, 0}, {10, 0}, {14, 0}, 4},   // on the line, beyond B
      {{0, 0}, {10, 0}, {-2, 0}, 2},   // on the line, before A
      {{0, 0}, {10, 0}, {10, -6}, 6},  // level with B
      {{10, 0}, {0, 0}, {13, 4}, 5},   // ends swapped
      {{1, 1}, {1, 1}, {4, 5}, 5},     // zero length
      {{2, 2}, {2, 12}, {-1, 7}, 3},   // vertical
      {{0, 0}, {6, 8}, {8, -6}, 10},   // diagonal, perpendicular at A
      {{0, 0}, {6, 8}, {-1, 7}, 5},    // diagonal, beside the middle
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(engine::DistanceToSegment(c.A, c.B, c.P)),
                static_cast<double>(c.Expected), 1e-6)
        << "P = (" << c.P.X << ", " << c.P.Y << ")";
  }
}

}  // namespace
