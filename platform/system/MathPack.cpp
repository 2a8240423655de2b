#include "platform/system/MathPack.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr int32_t TableSize = 4096;
constexpr int32_t IndexMask = TableSize - 1;

struct TSineTable {
  std::array<float, TableSize> Sin;
  std::array<float, TableSize> Cos;
};

TSineTable MakeSineTable() {
  TSineTable table{};
  for (int32_t i = 0; i < TableSize; ++i) {
    // The index goes through single before the extended-precision angle, so
    // the entries match the table the formations and star fields were tuned on.
    const long double angle = static_cast<long double>(static_cast<float>(i)) * Pi / 2048.0L;
    table.Sin[i] = static_cast<float>(std::sin(angle));
    table.Cos[i] = static_cast<float>(std::cos(angle));
  }
  return table;
}

// Filled on first use, before any rotation reads it; read-only afterwards.
const TSineTable& SineTable() {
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
  const long double sum = static_cast<long double>(A.X) * B.X + static_cast<long double>(A.Y) * B.Y;
  return static_cast<float>(sum);
}

float VectorLength(TVector2 A) {
  const float xx = A.X * A.X;
  const float yy = A.Y * A.Y;
  return static_cast<float>(std::sqrt(static_cast<long double>(xx) + yy));
}

long double AngleOfXY(long double X, long double Y) {
  if (X == 0.0L) {
    return Y > 0.0L ? Pi / 2.0L : 3.0L * Pi / 2.0L;
  }
  const long double t = std::atan(Y / X);
  if (X < 0.0L) {
    return t + Pi;
  }
  return Y < 0.0L ? t + TwoPi : t;
}

TVector2 RotateByIndex(TVector2 V, int32_t Index) {
  const TSineTable& table = SineTable();
  const int32_t i = Index & IndexMask;
  const long double s = table.Sin[i];
  const long double c = table.Cos[i];
  return TVector2{static_cast<float>(V.X * c - V.Y * s), static_cast<float>(V.X * s + V.Y * c)};
}

}  // namespace platform
