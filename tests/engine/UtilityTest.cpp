/*
 * Checks the engine's angle, random, text and counter helpers against fixed tables, with every
 * result compared exactly. Angle sums must wrap by one turn at most, and IncAngle and DecAngle
 * must agree with AddAngle. The random helpers are checked by reseeding platform::Random and
 * replaying the same draws, so they rely on that generator's shared seed. Each counter is stepped
 * repeatedly, and its Count and flags are read after every step.
 */
#include "engine/Utility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace {

using platform::TwoPi;

struct AngleCase {
  platform::Extended A, B, Expected;
};

// AddAngle takes off or adds TwoPi once, not repeatedly. For example, 20 + 0 gives 20 - TwoPi,
// about 13.72, which is still above a turn. For each case, IncAngle(a, b) and DecAngle(a, -b) must
// give exactly the same bits as AddAngle.
TEST(UtilityTest, AddAngleWrapsOnce) {
  const AngleCase cases[] = {
      {6, 1, 7 - TwoPi},
      {0.5L, -1, TwoPi - 0.5L},
      {20, 0, 20 - TwoPi},  // one wrap only: still above a turn
      {-20, 0, -20 + TwoPi},
      {TwoPi, 0, 0},
      {0, 0, 0},
      {1, 2, 3},
  };
  for (const auto& c : cases) {
    const platform::Extended sum = engine::AddAngle(c.A, c.B);
    EXPECT_EQ(sum, c.Expected) << static_cast<double>(c.A) << " + " << static_cast<double>(c.B);

    platform::Extended inc = c.A;
    engine::IncAngle(inc, c.B);
    EXPECT_EQ(inc, sum);

    platform::Extended dec = c.A;
    engine::DecAngle(dec, -c.B);
    EXPECT_EQ(dec, sum);
  }
}

// 0.5 - 1 is -0.5, which wraps to TwoPi - 0.5. Taking off 0.25 more stays above zero, so no second
// wrap happens.
TEST(UtilityTest, DecAngleWrapsBelowZero) {
  platform::Extended angle = 0.5L;
  engine::DecAngle(angle, 1);
  EXPECT_EQ(angle, TwoPi - 0.5L);
  engine::DecAngle(angle, 0.25L);
  EXPECT_EQ(angle, TwoPi - 0.75L);
}

struct ApproachCase {
  int32_t Value, Step, Expected;
};

// ApproachZero moves Value toward zero by Step and never crosses zero: 7 with step 5 gives 2, and
// -3 with step 5 gives 0. The Max and Min rows require no int32 overflow: Min with step Max gives
// -1. A negative Step leaves the value as it is.
TEST(UtilityTest, ApproachZeroStopsAtZero) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  const ApproachCase cases[] = {
      {-3, 5, 0},  {7, 5, 2},    {0, 5, 0},      {-7, 5, -2},    {5, 5, 0},
      {-5, 5, 0},  {1, 0, 1},    {Max, Max, 0},  {Min, Max, -1}, {Min, 1, Min + 1},
      {3, Max, 0}, {-3, Max, 0}, {Max, -1, Max}, {Min, -1, Min},
  };
  for (const auto& c : cases) {
    int32_t value = c.Value;
    engine::ApproachZero(value, c.Step);
    EXPECT_EQ(value, c.Expected) << c.Value << " step " << c.Step;
  }
}

struct TextCase {
  int32_t Value, Width;
  std::string Expected;
};

// The text is right-aligned in Width with spaces. When it is longer than Width, only its last
// Width characters are kept, so -1234 at width 3 loses its sign and gives "234". A Width of zero
// or below gives an empty string.
TEST(UtilityTest, IntToStrWidthPadsOrKeepsTheLastDigits) {
  const TextCase cases[] = {
      {7, 3, "  7"},
      {1234, 3, "234"},
      {12345, 3, "345"},
      {-5, 3, " -5"},
      {-1234, 3, "234"},
      {-12, 3, "-12"},
      {0, 1, "0"},
      {42, 0, ""},
      {42, -2, ""},
      {std::numeric_limits<int32_t>::min(), 12, " -2147483648"},
      {std::numeric_limits<int32_t>::min(), 11, "-2147483648"},
      {100, 6, "   100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::IntToStrWidth(c.Value, c.Width), c.Expected) << c.Value << " / " << c.Width;
  }
}

// Each helper must consume exactly one platform::Random(65536) draw k and map it linearly. For k =
// 32768, these give 0.5, 0 and Pi. Reseeding with 555 replays the recorded draws.
TEST(UtilityTest, RandomHelpersDrawOneStepOf65536Each) {
  struct Helper {
    platform::Extended (*Draw)();
    platform::Extended (*FromStep)(int32_t);
  };
  const Helper helpers[] = {
      {engine::RandomUnit, [](int32_t k) -> platform::Extended { return k / 65536.0L; }},
      {engine::RandomSigned, [](int32_t k) -> platform::Extended { return k / 32768.0L - 1; }},
      {engine::RandomAngle, [](int32_t k) -> platform::Extended { return k * TwoPi / 65536; }},
  };
  for (const auto& helper : helpers) {
    platform::SetRandSeed(555);
    std::vector<int32_t> steps;
    for (int i = 0; i < 20; ++i) {
      steps.push_back(platform::Random(65536));
    }
    platform::SetRandSeed(555);
    for (int32_t step : steps) {
      EXPECT_EQ(helper.Draw(), helper.FromStep(step));
    }
  }
}

// With k at most 65535, each range is half-open. For example, RandomUnit's largest value is
// 65535/65536, which is below 1.
TEST(UtilityTest, RandomHelpersStayInTheirRanges) {
  platform::SetRandSeed(8);
  for (int i = 0; i < 20000; ++i) {
    const platform::Extended unit = engine::RandomUnit();
    ASSERT_GE(unit, 0.0L);
    ASSERT_LT(unit, 1.0L);
    const platform::Extended sign = engine::RandomSigned();
    ASSERT_GE(sign, -1.0L);
    ASSERT_LT(sign, 1.0L);
    const platform::Extended angle = engine::RandomAngle();
    ASSERT_GE(angle, 0.0L);
    ASSERT_LT(angle, TwoPi);
  }
}

// A counter with period 8 reads 1 through 7 and then 0. After exactly Period steps it is back at
// 0, and with period 1 it stays at 0.
TEST(UtilityTest, CounterCyclesThroughItsPeriod) {
  engine::TCounter counter(8);
  EXPECT_EQ(counter.Count, 0U);
  EXPECT_EQ(counter.Period, 8U);
  std::vector<uint32_t> seen;
  for (int i = 0; i < 10; ++i) {
    counter.Step();
    seen.push_back(counter.Count);
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
  counter.Reset();
  EXPECT_EQ(counter.Count, 0U);

  engine::TCounter level(4000);
  for (int i = 0; i < 4000; ++i) {
    level.Step();
  }
  EXPECT_EQ(level.Count, 0U);

  engine::TCounter single(1);
  single.Step();
  EXPECT_EQ(single.Count, 0U);
}

// Period 0 never wraps. Stepping from the uint32 maximum must give 2^32 mod 7, which is 4. If the
// increment wrapped to 0 first, the result would be 0.
TEST(UtilityTest, CounterEdgeValuesDoNotCrashOrWrapEarly) {
  engine::TCounter zero(0);  // no period: just counts
  zero.Step();
  zero.Step();
  EXPECT_EQ(zero.Count, 2U);

  engine::TCounter top(7);
  top.Count = std::numeric_limits<uint32_t>::max();
  top.Step();
  EXPECT_EQ(top.Count, 4294967296ULL % 7);
}

// Each step moves Count one toward zero, and Count then stays at 0. A new counter starts at 0.
TEST(UtilityTest, ReduceCounterStepsTowardZero) {
  const std::pair<int32_t, std::vector<int32_t>> cases[] = {
      {-2, {-1, 0, 0}},
      {3, {2, 1, 0, 0}},
      {0, {0}},
      {600, {599, 598}},
  };
  for (const auto& [start, expected] : cases) {
    engine::TReduceCounter counter;
    EXPECT_EQ(counter.Count, 0);
    counter.Count = start;
    std::vector<int32_t> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      counter.Step();
      seen.push_back(counter.Count);
    }
    EXPECT_EQ(seen, expected) << start;
  }
}

// Steps the counter Count times and records Count after each step.
std::vector<int32_t> TurnSteps(engine::TTurnCounter& counter, int count) {
  std::vector<int32_t> seen;
  for (int i = 0; i < count; ++i) {
    counter.Step();
    seen.push_back(counter.Count);
  }
  return seen;
}

// A counter with period P rises from 0 to P - 1, falls back to 0, then rises again: period 10
// peaks at 9. Period 1 never falls.
TEST(UtilityTest, TurnCounterRunsATriangleWave) {
  const std::pair<int32_t, std::vector<int32_t>> cases[] = {
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}},
      {3, {1, 2, 1, 0, 1, 2, 1, 0}},
      {2, {1, 0, 1, 0}},
      {1, {1, 2, 3, 4}},  // never falls
  };
  for (const auto& [period, expected] : cases) {
    engine::TTurnCounter counter(period);
    EXPECT_EQ(counter.Count, 0);
    EXPECT_FALSE(counter.Falling);
    EXPECT_EQ(TurnSteps(counter, static_cast<int>(expected.size())), expected) << period;
  }
}

// Period 28 rises to 27 in 27 steps, then falls 3 more to 24. Reset must clear both Count and
// Falling.
TEST(UtilityTest, TurnCounterResetStartsRisingAgain) {
  engine::TTurnCounter counter(28);
  TurnSteps(counter, 30);  // at the top and falling
  EXPECT_TRUE(counter.Falling);
  EXPECT_EQ(counter.Count, 24);
  counter.Reset();
  EXPECT_EQ(counter.Count, 0);
  EXPECT_FALSE(counter.Falling);
  EXPECT_EQ(TurnSteps(counter, 2), (std::vector<int32_t>{1, 2}));
}

}  // namespace
