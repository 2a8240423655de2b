#include "platform/system/Random.h"

#include <chrono>

namespace platform {

namespace {

constexpr uint64_t Multiplier = 6364136223846793005ULL;
constexpr uint64_t Increment = 1442695040888963407ULL;

// SplitMix64's finaliser: spreads the clock's few changing low bits over the
// whole state, so close start times give unrelated sequences.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Constant-initialised, so it holds InitialRandSeed before any code runs.
constinit TRandomGenerator TheGenerator{InitialRandSeed};

}  // namespace

uint32_t TRandomGenerator::Next() {
  const uint64_t old = State_;
  State_ = old * Multiplier + Increment;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rot = static_cast<uint32_t>(old >> 59U);
  return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int32_t TRandomGenerator::Below(int32_t N) {
  if (N <= 0) {
    return 0;
  }
  // Lemire's multiply-and-shift: the high half of x * n is uniform in 0..n-1
  // once the few low halves that would favour some results are rejected.
  const auto n = static_cast<uint32_t>(N);
  uint64_t m = static_cast<uint64_t>(Next()) * n;
  auto low = static_cast<uint32_t>(m);
  if (low < n) {
    const uint32_t threshold = (0U - n) % n;
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * n;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(m >> 32U);
}

int32_t Random(int32_t N) {
  return TheGenerator.Below(N);
}

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
  const auto stamp =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() ^
                            std::chrono::duration_cast<std::chrono::nanoseconds>(ticks).count());
  // The old state goes in too, so two calls within one clock tick still differ.
  TheGenerator.SetState(Mix(stamp ^ Mix(TheGenerator.State())));
}

uint64_t RandSeed() {
  return TheGenerator.State();
}

void SetRandSeed(uint64_t State) {
  TheGenerator.SetState(State);
}

}  // namespace platform
