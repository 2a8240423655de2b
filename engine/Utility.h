#pragma once

#include <cstdint>
#include <string>

#include "platform/system/Extended.h"

namespace engine {

// Random values for effects and enemies; each draws exactly one Random(65536)
// from the platform generator, so a seeded battle replays draw for draw.
platform::Extended RandomUnit();    // [0, 1)
platform::Extended RandomSigned();  // [-1, 1)
platform::Extended RandomAngle();   // [0, 2 pi)

// Moves Value Step toward 0 and stops at 0.
void ApproachZero(int32_t& Value, int32_t Step);

// Headings are kept in [0, 2 pi) by one wrap: an input more than a turn
// outside stays outside.
platform::Extended AddAngle(platform::Extended A, platform::Extended B);
void IncAngle(platform::Extended& Angle, platform::Extended Delta);
void DecAngle(platform::Extended& Angle, platform::Extended Delta);

// Value in decimal, padded with spaces in front to Width characters, or cut to
// its last Width characters when longer (12345 at width 3 gives "345").
std::string IntToStrWidth(int32_t Value, int32_t Width);

// Cycles 0, 1, ..., Period - 1, 0, ... one step a frame.
class TCounter {
 public:
  uint32_t Count = 0;
  uint32_t Period;

  explicit TCounter(uint32_t Period) : Period(Period) {}

  void Reset() { Count = 0; }
  void Step();
};

// Steps Count toward 0 and stays there; its users set Count to start it.
class TReduceCounter {
 public:
  int32_t Count = 0;

  void Step();
};

// A triangle wave: 0, 1, ..., Period - 1, Period - 2, ..., 1, 0, 1, ...
class TTurnCounter {
 public:
  int32_t Count = 0;
  int32_t Period;
  bool Falling = false;

  explicit TTurnCounter(int32_t Period) : Period(Period) {}

  void Reset();
  void Step();
};

}  // namespace engine
