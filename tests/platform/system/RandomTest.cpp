/*
 * Tests the one global generator behind Random, RandSeed and SetRandSeed. It must start from
 * InitialRandSeed, replay draws from a saved state, keep results in [0, n), return zero for n ≤ 0
 * without advancing, and be uniform without modulo bias. Randomize must move it to a new state.
 * Tests seed it first because they all share that state.
 */
#include "platform/system/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using platform::Random;
using platform::RandSeed;
using platform::SetRandSeed;

// Read during static initialisation, before any test has drawn or seeded.
const uint64_t StateAtStart = RandSeed();

// Draws count values below n from the global generator, each draw advancing its state.
std::vector<int32_t> Draws(int32_t n, int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(Random(n));
  }
  return values;
}

TEST(RandomTest, EveryRunStartsFromTheSameState) {
  EXPECT_EQ(StateAtStart, platform::InitialRandSeed);
  SetRandSeed(platform::InitialRandSeed);
  const std::vector<int32_t> first = Draws(4096, 16);
  // A separately constructed generator must draw the same sequence as the global one started from
  // InitialRandSeed.
  platform::TRandomGenerator fresh;
  for (int32_t value : first) {
    EXPECT_EQ(value, fresh.Below(4096));
  }
}

TEST(RandomTest, ASavedStateRepeatsTheSameDraws) {
  SetRandSeed(12345);
  Draws(1000, 7);
  const uint64_t saved = RandSeed();
  const std::vector<int32_t> first = Draws(65536, 50);
  SetRandSeed(saved);
  EXPECT_EQ(Draws(65536, 50), first);
  // A state one higher must give a different sequence, so the whole state matters.
  SetRandSeed(saved + 1);
  EXPECT_NE(Draws(65536, 50), first);
}

TEST(RandomTest, DrawsStayInRange) {
  SetRandSeed(7);
  // Includes 1, where only 0 may come out, values around powers of two and the largest int32.
  for (int32_t n : {1, 2, 3, 7, 980, 65535, 65536, 1 << 30, std::numeric_limits<int32_t>::max()}) {
    for (int i = 0; i < 2000; ++i) {
      const int32_t value = Random(n);
      ASSERT_GE(value, 0) << n;
      ASSERT_LT(value, n) << n;
    }
  }
}

TEST(RandomTest, EmptyOrNegativeRangeGivesZeroAndDrawsNothing) {
  SetRandSeed(99);
  for (int32_t n : {0, -1, -400, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(Random(n), 0) << n;
    // The state staying at 99 shows that no draw was consumed.
    EXPECT_EQ(RandSeed(), 99U) << n;
  }
}

TEST(RandomTest, SmallRangeIsUniform) {
  SetRandSeed(2024);
  constexpr int Count = 100000;
  std::array<int, 10> buckets{};
  for (int i = 0; i < Count; ++i) {
    ++buckets[Random(10)];
  }
  for (int bucket : buckets) {
    // Each of the 10 buckets expects 10000 draws and may be off by at most 500.
    EXPECT_NEAR(bucket, Count / 10, Count / 10 / 20);  // within 5 %
  }
}

TEST(RandomTest, LargeRangeHasNoModuloBias) {
  // Taking 32 random bits modulo n = 1.5 * 2^30 would put 3/8 of the draws in
  // the lowest third instead of 1/3.
  SetRandSeed(31337);
  constexpr int32_t N = 3 << 29;
  constexpr int Count = 100000;
  int lowThird = 0;
  for (int i = 0; i < Count; ++i) {
    lowThird += Random(N) < N / 3 ? 1 : 0;
  }
  // The 0.01 tolerance is well below the 3/8 − 1/3 ≈ 0.042 gap a biased draw would show.
  EXPECT_NEAR(static_cast<double>(lowThird) / Count, 1.0 / 3.0, 0.01);
}

TEST(RandomTest, RandomizeLeavesTheSeededState) {
  SetRandSeed(42);
  platform::Randomize();
  const uint64_t first = RandSeed();
  EXPECT_NE(first, 42U);
  platform::Randomize();
  EXPECT_NE(RandSeed(), first);
}

}  // namespace
