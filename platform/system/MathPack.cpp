/*
 * Vector arithmetic on TVector2 in single precision, with some sums taken in Extended and rounded
 * once. It also has heading angles and rotation by table index. RotateByIndex reads a 4096-step
 * sine and cosine table that SineTable builds on first use. AngleOfXY maps atan onto [0, 2 pi).
 */
#include "platform/system/MathPack.h"

#include <array>
#include <cmath>

#include "platform/system/Extended.h"

namespace platform {

namespace {

// A power of two, so Index & IndexMask wraps any index into 0..4095.
constexpr int32_t TableSize = 4096;
constexpr int32_t IndexMask = TableSize - 1;

struct TSineTable {
  std::array<float, TableSize> Sin;
  std::array<float, TableSize> Cos;
};

// Entry i holds the sine and cosine of i * pi / 2048, that is, i steps of a 4096-step turn. Entry
// 1024 is a quarter turn, pi / 2.
TSineTable MakeSineTable() {
  TSineTable table{};
  for (int32_t i = 0; i < TableSize; ++i) {
    // The index goes through single before the extended-precision angle, so
    // the entries match the table the formations and star fields were tuned on.
    const Extended angle = static_cast<Extended>(static_cast<float>(i)) * Pi / 2048.0L;
    table.Sin[i] = static_cast<float>(Sin(angle));
    table.Cos[i] = static_cast<float>(Cos(angle));
  }
  return table;
}

// Filled on first use, before any rotation reads it; read-only afterwards.
const TSineTable& SineTable() {
  // A function-local static is initialised once, even when several threads call this.
  static const TSineTable table = MakeSineTable();
  return table;
}

}  // namespace

TVector2 MakeVector(float X, float Y) {
  return TVector2{X, Y};
}

TVector2 VectorAdd(TVector2 A, TVector2 B) {
  return TVector2{A.X + B.X, A.Y + B.Y};
}

TVector2 VectorSub(TVector2 A, TVector2 B) {
  return TVector2{A.X - B.X, A.Y - B.Y};
}

float VectorDot(TVector2 A, TVector2 B) {
  const Extended sum = static_cast<Extended>(A.X) * B.X + static_cast<Extended>(A.Y) * B.Y;
  return static_cast<float>(sum);
}

float VectorLength(TVector2 A) {
  const float xx = A.X * A.X;
  const float yy = A.Y * A.Y;
  return static_cast<float>(Sqrt(static_cast<Extended>(xx) + yy));
}

// Atan gives (-pi/2, pi/2), which is moved into [0, 2 pi). (-1, 0) gives 0 + pi = pi, and (1, -1)
// gives -pi/4 + 2 pi = 7 pi / 4.
Extended AngleOfXY(Extended X, Extended Y) {
  if (X == 0.0L) {
    return Y > 0.0L ? Pi / 2.0L : 3.0L * Pi / 2.0L;
  }
  const Extended t = Atan(Y / X);
  if (X < 0.0L) {
    return t + Pi;
  }
  return Y < 0.0L ? t + TwoPi : t;
}

TVector2 RotateByIndex(TVector2 V, int32_t Index) {
  const TSineTable& table = SineTable();
  // In two's complement, -1 & 4095 is 4095, so negative steps turn backward.
  const int32_t i = Index & IndexMask;
  const Extended s = table.Sin[i];
  const Extended c = table.Cos[i];
  // The standard 2-D rotation, computed in Extended and rounded to single once for each axis.
  return TVector2{static_cast<float>(V.X * c - V.Y * s), static_cast<float>(V.X * s + V.Y * c)};
}

}  // namespace platform
