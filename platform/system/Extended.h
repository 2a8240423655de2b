#pragma once

// The game's "extended" numbers: headings, steering and distances are kept in
// x87 extended precision (a 64-bit significand), and replays check them bit
// for bit. Where long double is the x87 format, Extended is long double. Where
// it is not (the browser, whose long double is IEEE binary128 computed in
// software), Extended is a class that works in binary128 and rounds every
// result to a 64-bit significand, which gives the values x87 gives.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(MIRSEL_SOFT_EXTENDED) || __LDBL_MANT_DIG__ != 64
#define MIRSEL_EXTENDED_IS_CLASS 1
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

#if __LDBL_MANT_DIG__ == 113
using TQuad = long double;
#elif defined(__SIZEOF_FLOAT128__)
// A native build that checks the emulation: GCC's software binary128.
__extension__ typedef __float128 TQuad;
#else
#error "no binary128 type to compute extended numbers with"
#endif

namespace extended_detail {

// A binary128 value as two little-endian halves (x86 and WebAssembly alike):
// Hi holds the sign, the 15-bit exponent (biased by 16383, as in x87) and the
// top 48 fraction bits; Lo the other 64.
struct TQuadBits {
  uint64_t Lo;
  uint64_t Hi;
};

// std::bit_cast, which the browser's older C++ library lacks.
template <typename To, typename From>
constexpr To BitCast(From X) {
  return __builtin_bit_cast(To, X);
}

// Binary128 has 113 significant bits, x87 64: the last 49 are dropped.
inline constexpr uint64_t DroppedMask = (uint64_t{1} << 49) - 1;
inline constexpr uint64_t HalfDropped = uint64_t{1} << 48;
inline constexpr uint64_t ExponentMask = uint64_t{0x7FFF} << 48;

constexpr bool IsFinite(TQuadBits B) {
  return (B.Hi & ExponentMask) != ExponentMask;
}

// True when X lies exactly halfway between two 64-bit values. Only then can
// rounding first to 113 bits and then to 64 differ from rounding once: the
// first rounding may have made a near-tie into a tie.
constexpr bool IsTie(TQuad X) {
  const auto b = BitCast<TQuadBits>(X);
  return IsFinite(b) && (b.Lo & DroppedMask) == HalfDropped;
}

// X rounded to a 64-bit significand, to nearest. ExactAbove tells where the
// exact result lies from X when X is a tie (+1 above, -1 below, 0 at X): a
// real tie goes to even, as x87 does. Both formats have the same exponent
// range, so subnormals lose the same 49 bits, and a carry into the exponent
// gives the next power of two, or infinity, as x87 does.
constexpr TQuad RoundTo64(TQuad X, int ExactAbove = 0) {
  auto b = BitCast<TQuadBits>(X);
  if (!IsFinite(b)) return X;
  const uint64_t dropped = b.Lo & DroppedMask;
  b.Lo &= ~DroppedMask;
  const bool negative = (b.Hi >> 63) != 0;
  bool up = dropped > HalfDropped;
  if (dropped == HalfDropped) {
    up = ExactAbove != 0 ? (ExactAbove > 0) != negative : ((b.Lo >> 49) & 1) != 0;
  }
  if (up) {
    b.Lo += uint64_t{1} << 49;
    if (b.Lo == 0) ++b.Hi;
  }
  return BitCast<TQuad>(b);
}

constexpr int SignOf(TQuad X) {
  return (X > 0) - (X < 0);
}

// Where the exact A + B lies from its rounding S (Knuth's error-free sum).
constexpr int SumErrorSign(TQuad A, TQuad B, TQuad S) {
  const TQuad bb = S - A;
  return SignOf((A - (S - bb)) + (B - bb));
}

// The same for A * B, A / B and the square root of A, from the exact
// remainders a fused multiply-add gives; only asked for ties, so rarely.
int ProductErrorSign(TQuad A, TQuad B, TQuad P);
int QuotientErrorSign(TQuad A, TQuad B, TQuad Q);
int SqrtErrorSign(TQuad A, TQuad R);

}  // namespace extended_detail

// An x87 extended number computed in binary128: its value always has at most
// 64 significant bits, and every result is rounded back to 64 bits, to
// nearest, ties to even, as x87 rounds with its precision set to extended.
// Ties are settled on the exact result, so + - * / and the square root give
// exactly what x87 gives. Conversions from float, double and integers up to
// 64 bits are exact in both formats, and to float, double or an integer
// round (or truncate) the same 64-bit value once, as x87 does.
class TSoftExtended {
  struct Exact {};
  constexpr TSoftExtended(Exact, TQuad X) : Value(X) {}

  // A constant folded by the compiler settles a tie to even: no constant of
  // the game's is a tie, and the exact remainders need the run-time library.
  template <typename ErrorSign>
  static constexpr TSoftExtended Rounded(TQuad X, ErrorSign Sign) {
    int above = 0;
    if (!std::is_constant_evaluated() && extended_detail::IsTie(X)) above = Sign();
    return TSoftExtended(Exact{}, extended_detail::RoundTo64(X, above));
  }

 public:
  constexpr TSoftExtended() = default;
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TSoftExtended(T X) : Value(extended_detail::RoundTo64(static_cast<TQuad>(X))) {}

  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr explicit operator T() const { return static_cast<T>(Value); }

  // The binary128 value; always one x87 can hold.
  constexpr TQuad Quad() const { return Value; }
  // X rounded to 64 bits, ties to even.
  static constexpr TSoftExtended FromQuad(TQuad X) {
    return TSoftExtended(Exact{}, extended_detail::RoundTo64(X));
  }

  friend constexpr TSoftExtended operator+(TSoftExtended A, TSoftExtended B) {
    const TQuad s = A.Value + B.Value;
    return Rounded(s, [&] { return extended_detail::SumErrorSign(A.Value, B.Value, s); });
  }
  friend constexpr TSoftExtended operator-(TSoftExtended A, TSoftExtended B) {
    const TQuad s = A.Value - B.Value;
    return Rounded(s, [&] { return extended_detail::SumErrorSign(A.Value, -B.Value, s); });
  }
  friend constexpr TSoftExtended operator*(TSoftExtended A, TSoftExtended B) {
    const TQuad p = A.Value * B.Value;
    return Rounded(p, [&] { return extended_detail::ProductErrorSign(A.Value, B.Value, p); });
  }
  friend constexpr TSoftExtended operator/(TSoftExtended A, TSoftExtended B) {
    const TQuad q = A.Value / B.Value;
    return Rounded(q, [&] { return extended_detail::QuotientErrorSign(A.Value, B.Value, q); });
  }

  constexpr TSoftExtended operator-() const { return TSoftExtended(Exact{}, -Value); }
  constexpr TSoftExtended operator+() const { return *this; }

  constexpr TSoftExtended& operator+=(TSoftExtended B) { return *this = *this + B; }
  constexpr TSoftExtended& operator-=(TSoftExtended B) { return *this = *this - B; }
  constexpr TSoftExtended& operator*=(TSoftExtended B) { return *this = *this * B; }
  constexpr TSoftExtended& operator/=(TSoftExtended B) { return *this = *this / B; }

  friend constexpr bool operator==(TSoftExtended A, TSoftExtended B) { return A.Value == B.Value; }
  friend constexpr bool operator!=(TSoftExtended A, TSoftExtended B) { return A.Value != B.Value; }
  friend constexpr bool operator<(TSoftExtended A, TSoftExtended B) { return A.Value < B.Value; }
  friend constexpr bool operator<=(TSoftExtended A, TSoftExtended B) { return A.Value <= B.Value; }
  friend constexpr bool operator>(TSoftExtended A, TSoftExtended B) { return A.Value > B.Value; }
  friend constexpr bool operator>=(TSoftExtended A, TSoftExtended B) { return A.Value >= B.Value; }

 private:
  TQuad Value = 0;
};

using Extended = TSoftExtended;

TExtendedBytes ExtendedBytes(Extended X);

// Computed in binary128 and rounded to 64 bits. The square root is exact as
// x87's; the others are within a unit in the last place of x87's.
Extended Sqrt(Extended X);
Extended Sin(Extended X);
Extended Cos(Extended X);
Extended Atan(Extended X);
Extended Atan2(Extended Y, Extended X);
void SinCos(Extended X, Extended& S, Extended& C);

// The magnitude, the sign bit cleared (a negative zero gives +0, as fabs does).
inline Extended Fabs(Extended X) {
  auto b = extended_detail::BitCast<extended_detail::TQuadBits>(X.Quad());
  b.Hi &= ~(uint64_t{1} << 63);
  return Extended::FromQuad(BitCast<TQuad>(b));
}

#endif

}  // namespace platform
