#pragma once

// The game's "extended" numbers: headings, steering and distances are kept in
// x87 extended precision (a 64-bit significand), and replays check them bit
// for bit. Where long double is the x87 format, Extended is long double. Where
// it is not (the browser, whose long double is IEEE binary128 computed in
// software), Extended is a class that holds the x87 format itself and rounds
// every result as x87 does (SoftExtended.h).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(MIRSEL_SOFT_EXTENDED) || __LDBL_MANT_DIG__ != 64
#define MIRSEL_EXTENDED_IS_CLASS 1
#include "platform/system/SoftExtended.h"
#endif

namespace platform {

// The 10 bytes x87 stores for an extended number: the 64-bit significand
// with its explicit integer bit, then sign and exponent, little-endian.
using TExtendedBytes = std::array<uint8_t, 10>;

#ifndef MIRSEL_EXTENDED_IS_CLASS

using Extended = long double;

inline TExtendedBytes ExtendedBytes(Extended X) {
  // The rest of the 16 bytes is padding, holding whatever the stack had.
  TExtendedBytes bytes;
  std::memcpy(bytes.data(), &X, bytes.size());
  return bytes;
}

inline Extended Sqrt(Extended X) {
  return std::sqrt(X);
}
inline Extended Fabs(Extended X) {
  return std::fabs(X);
}
inline Extended Sin(Extended X) {
  return std::sin(X);
}
inline Extended Cos(Extended X) {
  return std::cos(X);
}
inline Extended Atan(Extended X) {
  return std::atan(X);
}
inline Extended Atan2(Extended Y, Extended X) {
  return std::atan2(Y, X);
}
// Both from one reduction of the angle, the same values as Sin and Cos give.
inline void SinCos(Extended X, Extended& S, Extended& C) {
  sincosl(X, &S, &C);
}

#else

using Extended = TSoftExtended;

inline TExtendedBytes ExtendedBytes(Extended X) {
  const extended_detail::TX87 bits = X.Bits();
  TExtendedBytes bytes{};
  for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits.Significand >> (8 * i));
  bytes[8] = static_cast<uint8_t>(bits.SignExponent);
  bytes[9] = static_cast<uint8_t>(bits.SignExponent >> 8);
  return bytes;
}

// The square root is x87's, exactly. The others are computed in binary128
// and rounded to 64 bits: within a unit in the last place of x87's.
Extended Sqrt(Extended X);
Extended Sin(Extended X);
Extended Cos(Extended X);
Extended Atan(Extended X);
Extended Atan2(Extended Y, Extended X);
void SinCos(Extended X, Extended& S, Extended& C);

// The magnitude, the sign bit cleared (a negative zero gives +0, as fabs does).
inline Extended Fabs(Extended X) {
  auto bits = X.Bits();
  bits.SignExponent &= ~extended_detail::SignBit;
  return Extended::FromBits(bits);
}

#endif

}  // namespace platform
