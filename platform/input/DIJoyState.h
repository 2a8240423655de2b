#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The devices a reading can name.
enum class TDIDevice { Keyboard = 0, Mouse = 1, Joystick1 = 2, Joystick2 = 3 };

// One joystick-style reading: the axes and 32 button bytes (high bit = held).
// Every device of the input component is read into this form.
struct TDIJoyState {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  std::array<uint8_t, 32> Buttons{};
};

inline constexpr int DIButtonCount = 32;
inline constexpr uint8_t DIHeld = 0x80;
inline constexpr int32_t DIAxisMax = 32767;
// Joystick axis values from -DIDeadZone to DIDeadZone read as 0 (30 percent).
inline constexpr int32_t DIDeadZone = 9830;

// A full axis one way for a key or a hat direction; none when both or neither are held.
constexpr int32_t DIDirection(bool Negative, bool Positive) {
  if (Negative == Positive) return 0;
  return Negative ? -DIAxisMax : DIAxisMax;
}

constexpr int32_t DIApplyDeadZone(int32_t Value) {
  return (Value >= -DIDeadZone && Value <= DIDeadZone) ? 0 : Value;
}

}  // namespace platform
