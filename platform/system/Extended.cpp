#include "platform/system/Extended.h"

#ifdef MIRSEL_EXTENDED_IS_CLASS

#include <cmath>

#if __LDBL_MANT_DIG__ != 113
#include <quadmath.h>
#endif

namespace platform {

namespace {

using extended_detail::TWide;
using extended_detail::TX87;

#if __LDBL_MANT_DIG__ == 113
// The browser: long double is binary128, and its C library computes it.
using TQuad = long double;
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
// A native build that checks the emulation: GCC's software binary128.
__extension__ typedef __float128 TQuad;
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

TQuad ToQuad(Extended X) {
  return extended_detail::BitCast<TQuad>(extended_detail::ToQuadBits(X.Bits()));
}

Extended FromQuad(TQuad X) {
  return Extended::FromBits(
      extended_detail::FromQuadBits(extended_detail::BitCast<extended_detail::TQuadBits>(X)));
}

double ToDouble(TWide X) {
  return static_cast<double>(static_cast<uint64_t>(X >> 64)) * 0x1p64 +
         static_cast<double>(static_cast<uint64_t>(X));
}

// The integer square root of N, which lies in [2^126, 2^128), and whether
// the exact root lies above Root + 1/2 (never on it: (Root + 1/2)^2 is no
// integer). The double precision estimate is within 2^12 of it and one
// Newton step on the exact remainder within one; the last steps are exact,
// so every machine gets the same root whatever its double rounding.
uint64_t IntegerRoot(TWide N, bool& AboveHalf) {
  const double estimate = std::sqrt(ToDouble(N));
  uint64_t root = estimate >= 0x1p64 ? UINT64_MAX : static_cast<uint64_t>(estimate);
  const TWide square = extended_detail::Multiply(root, root);
  const double error = square <= N ? ToDouble(N - square) : -ToDouble(square - N);
  root += static_cast<uint64_t>(static_cast<int64_t>(error / (2.0 * static_cast<double>(root))));
  while (extended_detail::Multiply(root, root) > N) --root;
  while (root != UINT64_MAX && extended_detail::Multiply(root + 1, root + 1) <= N) ++root;
  AboveHalf = N - extended_detail::Multiply(root, root) > root;
  return root;
}

}  // namespace

Extended Sqrt(Extended X) {
  const TX87 x = X.Bits();
  if (extended_detail::IsNaN(x)) return Extended::FromBits(extended_detail::Quieted(x));
  if (extended_detail::IsZero(x)) return X;
  if (extended_detail::Negative(x)) return Extended::FromBits(extended_detail::DefaultNaN);
  if (extended_detail::IsInfinity(x)) return X;
  const extended_detail::TParts parts = extended_detail::Unpack(x);
  // X = N * 2^(2 * Half - 128), N with 127 or 128 bits: the root has 64.
  const int32_t exponent = parts.Exponent - extended_detail::Bias;
  const bool odd = (exponent & 1) != 0;
  const TWide n = TWide{parts.Significand} << (odd ? 64 : 63);
  const int32_t half = (exponent - (odd ? 127 : 126)) / 2;
  bool aboveHalf = false;
  const uint64_t root = IntegerRoot(n, aboveHalf);
  const bool exact = extended_detail::Multiply(root, root) == n;
  // Below the root's last bit: nothing, less than a half, or more.
  const TWide rest = exact ? 0 : aboveHalf ? TWide{3} << 62 : 1;
  return Extended::FromBits(extended_detail::Pack(false, half + 63 + extended_detail::Bias,
                                                  TWide{root} << 64 | rest, false));
}

Extended Sin(Extended X) {
  return FromQuad(QuadSin(ToQuad(X)));
}

Extended Cos(Extended X) {
  return FromQuad(QuadCos(ToQuad(X)));
}

Extended Atan(Extended X) {
  return FromQuad(QuadAtan(ToQuad(X)));
}

Extended Atan2(Extended Y, Extended X) {
  return FromQuad(QuadAtan2(ToQuad(Y), ToQuad(X)));
}

void SinCos(Extended X, Extended& S, Extended& C) {
  S = Sin(X);
  C = Cos(X);
}

}  // namespace platform

#endif
