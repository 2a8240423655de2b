/*
 * Supplies random values built from one Random(65536) draw, angle wrapping by a single turn,
 * integer stepping that either saturates or wraps at the int32 limits, fixed-width integer text
 * and three per-frame counters. The counters share no state, and each Step call advances one of
 * them by one.
 */
#include "engine/Utility.h"

#include <algorithm>
#include <limits>

#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace engine {

namespace {

// The resolution of every random value: a draw of 32768 gives 0.5 from RandomUnit, 0 from
// RandomSigned and pi from RandomAngle.
constexpr int32_t RandomSteps = 65536;

platform::Extended RandomStep() {
  return static_cast<platform::Extended>(platform::Random(RandomSteps));
}

// Adds or takes off at most one turn, so -7 comes back as about -0.717 and stays below 0.
platform::Extended WrapOnce(platform::Extended s) {
  if (s < 0.0L) {
    return s + platform::TwoPi;
  }
  if (s >= platform::TwoPi) {
    return s - platform::TwoPi;
  }
  return s;
}

// Clamps a result already widened to 64 bits back into the int32 range, so ApproachZero cannot
// wrap past either limit.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Adds Delta, wrapping at the int32 limits instead of overflowing.
int32_t WrappingAdd(int32_t value, int32_t delta) {
  // Unsigned addition wraps modulo 2^32 where signed overflow would be undefined, so INT32_MAX
  // plus 1 comes back as INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

}  // namespace

platform::Extended RandomUnit() {
  return RandomStep() / RandomSteps;
}

platform::Extended RandomSigned() {
  // A draw of 0 maps to -1 and 65535 to about 0.99997, so +1 itself is never reached.
  return RandomStep() / (RandomSteps / 2) - 1.0L;
}

platform::Extended RandomAngle() {
  return RandomStep() * platform::TwoPi / RandomSteps;
}

void ApproachZero(int32_t& Value, int32_t Step) {
  // Widened so a large Step cannot overflow on the way to the clamp.
  if (Value < 0) {
    // Value -5 with Step 3 gives -2; Value 2 with Step 3 would cross zero and stops at 0.
    Value = Saturate(std::min<int64_t>(int64_t{Value} + Step, 0));
  } else {
    Value = Saturate(std::max<int64_t>(int64_t{Value} - Step, 0));
  }
}

platform::Extended AddAngle(platform::Extended A, platform::Extended B) {
  return WrapOnce(A + B);
}

void IncAngle(platform::Extended& Angle, platform::Extended Delta) {
  Angle = WrapOnce(Angle + Delta);
}

void DecAngle(platform::Extended& Angle, platform::Extended Delta) {
  Angle = WrapOnce(Angle - Delta);
}

std::string IntToStrWidth(int32_t Value, int32_t Width) {
  std::string text = std::to_string(Value);
  // A negative Width counts as 0 and gives an empty string; the minus sign counts toward the width
  // and can be cut, so -1234 at width 3 gives "234".
  const auto width = static_cast<std::size_t>(std::max(Width, 0));
  if (text.size() < width) {
    text.insert(0, width - text.size(), ' ');
  } else if (text.size() > width) {
    text.erase(0, text.size() - width);
  }
  return text;
}

void TCounter::Step() {
  // A period of 0 would divide by zero; such a counter just counts, wrapping
  // at the 32-bit limit.
  if (Period == 0) {
    ++Count;
    return;
  }
  // Widened so Count + 1 cannot wrap before the modulo; with Period 100000 the count goes from
  // 99999 to 0.
  Count = static_cast<uint32_t>((uint64_t{Count} + 1) % Period);
}

void TReduceCounter::Step() {
  if (Count > 0) {
    --Count;
  } else if (Count < 0) {
    ++Count;
  }
}

void TTurnCounter::Reset() {
  Count = 0;
  Falling = false;
}

// With Period 3 the counts run 0, 1, 2 (now falling), 1, 0 (now rising), 1, and so on; the
// comparison is widened so Period - 1 cannot overflow.
void TTurnCounter::Step() {
  if (!Falling) {
    Count = WrappingAdd(Count, 1);
    if (int64_t{Count} == int64_t{Period} - 1) {
      Falling = true;
    }
  } else {
    Count = WrappingAdd(Count, -1);
    if (Count == 0) {
      Falling = false;
    }
  }
}

}  // namespace engine
