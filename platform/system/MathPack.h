#pragma once

#include <cstdint>

#include "platform/system/Extended.h"

namespace platform {

// Pi and one full turn in extended precision; every angle wrap in the game
// uses these, so headings wrap at exactly the same place everywhere.
inline constexpr Extended Pi = 3.141592653589793238462643383279502884L;
inline constexpr Extended TwoPi = 2.0L * Pi;

// A position, velocity or offset in pixels: X to the right, Y downward.
struct TVector2 {
  float X;
  float Y;
};

TVector2 MakeVector(float X, float Y);
TVector2 VectorAdd(TVector2 A, TVector2 B);
TVector2 VectorSub(TVector2 A, TVector2 B);

// Summed in extended precision, rounded to single once.
float VectorDot(TVector2 A, TVector2 B);

// Each square is rounded to single before the sum.
float VectorLength(TVector2 A);

// Direction of (X, Y) in [0, 2 pi), turning +X toward +Y; (0, 0) gives 3 pi / 2.
Extended AngleOfXY(Extended X, Extended Y);

// V turned by (Index and 4095) steps of a 4096-step turn, from a precomputed
// table (no trigonometric call); negative indices wrap as well.
TVector2 RotateByIndex(TVector2 V, int32_t Index);

}  // namespace platform
