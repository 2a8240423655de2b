#include "platform/system/Extended.h"

#ifdef MIRSEL_EXTENDED_IS_CLASS

#include <algorithm>

#if __LDBL_MANT_DIG__ == 113
#include <cmath>
#else
#include <quadmath.h>
#endif

namespace platform {

namespace {

#if __LDBL_MANT_DIG__ == 113
// The browser: long double is binary128, and its C library computes it.
TQuad QuadFma(TQuad A, TQuad B, TQuad C) {
  return std::fma(A, B, C);
}
TQuad QuadSqrt(TQuad X) {
  return std::sqrt(X);
}
TQuad QuadSin(TQuad X) {
  return std::sin(X);
}
TQuad QuadCos(TQuad X) {
  return std::cos(X);
}
TQuad QuadAtan(TQuad X) {
  return std::atan(X);
}
TQuad QuadAtan2(TQuad Y, TQuad X) {
  return std::atan2(Y, X);
}
#else
TQuad QuadFma(TQuad A, TQuad B, TQuad C) {
  return fmaq(A, B, C);
}
TQuad QuadSqrt(TQuad X) {
  return sqrtq(X);
}
TQuad QuadSin(TQuad X) {
  return sinq(X);
}
TQuad QuadCos(TQuad X) {
  return cosq(X);
}
TQuad QuadAtan(TQuad X) {
  return atanq(X);
}
TQuad QuadAtan2(TQuad Y, TQuad X) {
  return atan2q(Y, X);
}
#endif

}  // namespace

namespace extended_detail {

// A product's, quotient's or root's rounding error is itself a binary128
// number, which a fused multiply-add computes exactly, unless it is too small
// for binary128: near the subnormals the operands are scaled up first (by a
// power of two, so exactly).
const TQuad Tiny = static_cast<TQuad>(0x1p-16000L);
const TQuad Huge = static_cast<TQuad>(0x1p16000L);
const TQuad ScaleUp = static_cast<TQuad>(0x1p240);

TQuad Magnitude(TQuad X) {
  return X < 0 ? -X : X;
}

int ProductErrorSign(TQuad A, TQuad B, TQuad P) {
  if (Magnitude(P) < Tiny) {
    // The smaller factor is tiny too, and P is a multiple of the smallest x87
    // subnormal's half: both scale up exactly.
    (Magnitude(A) < Magnitude(B) ? A : B) *= ScaleUp;
    P *= ScaleUp;
  }
  return SignOf(QuadFma(A, B, -P));
}

int QuotientErrorSign(TQuad A, TQuad B, TQuad Q) {
  if (std::min(Magnitude(A), Magnitude(B)) < Tiny && std::max(Magnitude(A), Magnitude(B)) < Huge) {
    // The same quotient, with a remainder binary128 can hold.
    A *= ScaleUp;
    B *= ScaleUp;
  }
  // A / B - Q has the sign of (A - Q * B) / B.
  return SignOf(QuadFma(-Q, B, A)) * SignOf(B);
}

int SqrtErrorSign(TQuad A, TQuad R) {
  return SignOf(QuadFma(-R, R, A));
}

}  // namespace extended_detail

TExtendedBytes ExtendedBytes(Extended X) {
  const auto b = extended_detail::BitCast<extended_detail::TQuadBits>(X.Quad());
  const uint64_t signAndExponent = b.Hi >> 48;
  // x87 writes the integer bit that binary128 leaves implied: set for every
  // number but zero and the subnormals.
  const uint64_t integerBit = (signAndExponent & 0x7FFF) != 0 ? uint64_t{1} << 63 : 0;
  const uint64_t significand = integerBit | (b.Hi & 0xFFFFFFFFFFFF) << 15 | b.Lo >> 49;
  TExtendedBytes bytes{};
  for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
  bytes[8] = static_cast<uint8_t>(signAndExponent);
  bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
  return bytes;
}

Extended Sqrt(Extended X) {
  const TQuad r = QuadSqrt(X.Quad());
  const int above = extended_detail::IsTie(r) ? extended_detail::SqrtErrorSign(X.Quad(), r) : 0;
  return Extended::FromQuad(extended_detail::RoundTo64(r, above));
}

Extended Sin(Extended X) {
  return Extended::FromQuad(QuadSin(X.Quad()));
}

Extended Cos(Extended X) {
  return Extended::FromQuad(QuadCos(X.Quad()));
}

Extended Atan(Extended X) {
  return Extended::FromQuad(QuadAtan(X.Quad()));
}

Extended Atan2(Extended Y, Extended X) {
  return Extended::FromQuad(QuadAtan2(Y.Quad(), X.Quad()));
}

void SinCos(Extended X, Extended& S, Extended& C) {
  S = Sin(X);
  C = Cos(X);
}

}  // namespace platform

#endif
