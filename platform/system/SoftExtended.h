#pragma once

// Extended numbers computed in integers, where the machine has no x87 unit:
// the sign, the 15-bit exponent and the 64-bit significand with its explicit
// integer bit, exactly as x87 holds them. Every result is rounded once, to
// nearest, ties to even, as x87 rounds with its precision set to extended, so
// + - * / and the square root give x87's bits, subnormals, infinities, NaNs
// and signed zeros included. Included by Extended.h only.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform {

namespace extended_detail {

__extension__ typedef unsigned __int128 TWide;

// std::bit_cast, which the browser's older C++ library lacks.
template <typename To, typename From>
constexpr To BitCast(From X) {
  return __builtin_bit_cast(To, X);
}

// What x87 stores: Value = Significand * 2^(Exponent - Bias - 63), the
// exponent in the low 15 bits of SignExponent and the sign in its top bit.
// An exponent of 0 is a subnormal or a zero (no integer bit), 0x7FFF an
// infinity (the integer bit alone) or a NaN.
struct TX87 {
  uint64_t Significand = 0;
  uint16_t SignExponent = 0;
};

inline constexpr int32_t Bias = 16383;
inline constexpr int32_t MaxExponent = 0x7FFF;
inline constexpr uint16_t SignBit = 0x8000;
inline constexpr uint64_t IntegerBit = uint64_t{1} << 63;
inline constexpr uint64_t QuietBit = uint64_t{1} << 62;
inline constexpr uint64_t Half = uint64_t{1} << 63;
// The NaN x87 makes of an invalid operation (0 / 0, infinity - infinity …).
inline constexpr TX87 DefaultNaN{IntegerBit | QuietBit, 0xFFFF};

constexpr bool Negative(TX87 X) {
  return (X.SignExponent & SignBit) != 0;
}
constexpr int32_t ExponentOf(TX87 X) {
  return X.SignExponent & MaxExponent;
}
constexpr bool IsZero(TX87 X) {
  return X.Significand == 0;
}
constexpr bool IsSpecial(TX87 X) {
  return ExponentOf(X) == MaxExponent;
}
constexpr bool IsNaN(TX87 X) {
  return IsSpecial(X) && (X.Significand << 1) != 0;
}
constexpr bool IsInfinity(TX87 X) {
  return IsSpecial(X) && (X.Significand << 1) == 0;
}
constexpr uint16_t SignOf(bool Negative) {
  return Negative ? SignBit : 0;
}
constexpr TX87 Zero(bool Negative) {
  return TX87{0, SignOf(Negative)};
}
constexpr TX87 Infinity(bool Negative) {
  return TX87{IntegerBit, static_cast<uint16_t>(SignOf(Negative) | MaxExponent)};
}

constexpr int LeadingZeros(uint64_t X) {
  return X == 0 ? 64 : __builtin_clzll(X);
}
constexpr int LeadingZeros(TWide X) {
  const auto high = static_cast<uint64_t>(X >> 64);
  return high != 0 ? LeadingZeros(high) : 64 + LeadingZeros(static_cast<uint64_t>(X));
}

// Shifts by a count from 0 to 127 in 64-bit halves: WebAssembly has no
// wider shifts, and the compiler's own are calls.
constexpr TWide ShiftLeft(TWide X, int Count) {
  const auto high = static_cast<uint64_t>(X >> 64), low = static_cast<uint64_t>(X);
  if (Count == 0) return X;
  if (Count >= 64) return TWide{low << (Count - 64)} << 64;
  return TWide{high << Count | low >> (64 - Count)} << 64 | low << Count;
}
constexpr TWide ShiftRight(TWide X, int Count) {
  const auto high = static_cast<uint64_t>(X >> 64), low = static_cast<uint64_t>(X);
  if (Count == 0) return X;
  if (Count >= 64) return high >> (Count - 64);
  return TWide{high >> Count} << 64 | (low >> Count | high << (64 - Count));
}

// The whole product, from 32-bit halves: WebAssembly multiplies 64 bits into
// 64, and the compiler's own wide product is a call.
constexpr TWide Multiply(uint64_t A, uint64_t B) {
  const uint64_t aLow = A & 0xFFFFFFFF, aHigh = A >> 32;
  const uint64_t bLow = B & 0xFFFFFFFF, bHigh = B >> 32;
  const uint64_t low = aLow * bLow, cross1 = aLow * bHigh, cross2 = aHigh * bLow;
  const uint64_t middle = (low >> 32) + (cross1 & 0xFFFFFFFF) + (cross2 & 0xFFFFFFFF);
  const uint64_t high = aHigh * bHigh + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
  return TWide{high} << 64 | (middle << 32 | (low & 0xFFFFFFFF));
}

// One 32-bit digit of (Top * 2^32 + Next) / Divisor, Top below Divisor, from
// an estimate on the divisor's top half that is at most two too large.
constexpr uint64_t QuotientDigit(uint64_t Top, uint64_t Next, uint64_t Divisor) {
  constexpr uint64_t Base = uint64_t{1} << 32;
  const uint64_t high = Divisor >> 32, low = Divisor & 0xFFFFFFFF;
  uint64_t digit = Top / high;
  uint64_t rest = Top - digit * high;
  while (digit >= Base || digit * low > (rest << 32 | Next)) {
    --digit;
    rest += high;
    if (rest >= Base) break;
  }
  return digit;
}

// (High * 2^64) / Divisor and its remainder, in 64-bit divisions (a wide
// division is a long call in WebAssembly). High must be below Divisor, and
// Divisor have its top bit set.
constexpr uint64_t DivideWide(uint64_t High, uint64_t Divisor, uint64_t& Remainder) {
  const uint64_t upper = QuotientDigit(High, 0, Divisor);
  const uint64_t middle = (High << 32) - upper * Divisor;  // the true remainder, below Divisor
  const uint64_t lower = QuotientDigit(middle, 0, Divisor);
  Remainder = (middle << 32) - lower * Divisor;
  return upper << 32 | lower;
}

// The value Significand * 2^(Exponent - Bias - 127), Significand's top bit
// set, rounded to 64 bits once; Sticky tells that something nonzero lies
// below Significand's last bit. A result too small for the exponent loses
// its low bits first (a subnormal, or zero), one too large is an infinity.
constexpr TX87 Pack(bool Negative, int32_t Exponent, TWide Significand, bool Sticky) {
  if (Exponent >= MaxExponent) return Infinity(Negative);
  const bool subnormal = Exponent <= 0;
  if (subnormal) {
    const int32_t shift = 1 - Exponent;
    if (shift >= 128) {
      Sticky = Sticky || Significand != 0;
      Significand = 0;
    } else {
      const TWide kept = ShiftRight(Significand, shift);
      Sticky = Sticky || ShiftLeft(kept, shift) != Significand;
      Significand = kept;
    }
    Exponent = 0;
  }
  auto high = static_cast<uint64_t>(Significand >> 64);
  const auto low = static_cast<uint64_t>(Significand);
  const bool up = low > Half || (low == Half && (Sticky || (high & 1) != 0));
  if (up && ++high == 0) {
    // Carried out of the significand: the next power of two.
    high = IntegerBit;
    if (++Exponent == MaxExponent) return Infinity(Negative);
  }
  // A subnormal rounded up to the smallest normal number.
  if (subnormal && (high & IntegerBit) != 0) Exponent = 1;
  return TX87{high, static_cast<uint16_t>(SignOf(Negative) | Exponent)};
}

// A finite nonzero value with its significand's top bit set; a subnormal's
// exponent goes below 1 instead.
struct TParts {
  bool Negative;
  int32_t Exponent;
  uint64_t Significand;
};

constexpr TParts Unpack(TX87 X) {
  const int32_t exponent = ExponentOf(X);
  if (exponent != 0) return TParts{Negative(X), exponent, X.Significand};
  const int shift = LeadingZeros(X.Significand);
  return TParts{Negative(X), 1 - shift, X.Significand << shift};
}

constexpr TX87 Quieted(TX87 X) {
  X.Significand |= QuietBit;
  return X;
}

// x87's choice among NaN operands: a quiet one before a signalling one, else
// the larger significand, made quiet.
constexpr TX87 PropagateNaN(TX87 A, TX87 B) {
  if (!IsNaN(B)) return Quieted(A);
  if (!IsNaN(A)) return Quieted(B);
  const bool quietA = (A.Significand & QuietBit) != 0;
  const bool quietB = (B.Significand & QuietBit) != 0;
  if (quietA != quietB) return quietA ? A : B;
  return Quieted(B.Significand > A.Significand ? B : A);
}

constexpr TX87 Sum(TX87 A, TX87 B, bool Subtract) {
  if (IsSpecial(A) || IsSpecial(B)) {
    if (IsNaN(A) || IsNaN(B)) return PropagateNaN(A, B);
    if (Subtract) B.SignExponent ^= SignBit;
    if (IsInfinity(A) && IsInfinity(B) && Negative(A) != Negative(B)) return DefaultNaN;
    return IsInfinity(A) ? A : B;
  }
  if (Subtract) B.SignExponent ^= SignBit;
  if (IsZero(B)) return IsZero(A) ? Zero(Negative(A) && Negative(B)) : A;
  if (IsZero(A)) return B;
  TParts a = Unpack(A), b = Unpack(B);
  if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
    const TParts larger = b;
    b = a;
    a = larger;
  }
  // The larger operand's top bit at 126 leaves room for the carry, and 63
  // bits below the result's last one. What is shifted out of the smaller
  // operand leaves a one in its lowest bit: enough to round the sum right,
  // as no more than one leading bit can cancel then.
  const TWide larger = TWide{a.Significand} << 63;
  TWide smaller = TWide{b.Significand} << 63;
  const int32_t shift = a.Exponent - b.Exponent;
  if (shift >= 127) {
    smaller = 1;
  } else if (shift > 0) {
    const TWide kept = ShiftRight(smaller, shift);
    smaller = kept | TWide{ShiftLeft(kept, shift) != smaller};
  }
  const TWide sum = a.Negative == b.Negative ? larger + smaller : larger - smaller;
  // An exact cancellation is +0 when rounding to nearest.
  if (sum == 0) return Zero(false);
  const int normalize = LeadingZeros(sum);
  return Pack(a.Negative, a.Exponent + 1 - normalize, ShiftLeft(sum, normalize), false);
}

constexpr TX87 Product(TX87 A, TX87 B) {
  const bool negative = Negative(A) != Negative(B);
  if (IsSpecial(A) || IsSpecial(B)) {
    if (IsNaN(A) || IsNaN(B)) return PropagateNaN(A, B);
    return IsZero(A) || IsZero(B) ? DefaultNaN : Infinity(negative);
  }
  if (IsZero(A) || IsZero(B)) return Zero(negative);
  const TParts a = Unpack(A), b = Unpack(B);
  const TWide product = Multiply(a.Significand, b.Significand);
  const bool carried = (product >> 127) != 0;
  return Pack(negative, a.Exponent + b.Exponent - Bias + carried, carried ? product : product << 1,
              false);
}

constexpr TX87 Quotient(TX87 A, TX87 B) {
  const bool negative = Negative(A) != Negative(B);
  if (IsSpecial(A) || IsSpecial(B)) {
    if (IsNaN(A) || IsNaN(B)) return PropagateNaN(A, B);
    if (IsInfinity(A)) return IsInfinity(B) ? DefaultNaN : Infinity(negative);
    return Zero(negative);
  }
  if (IsZero(B)) return IsZero(A) ? DefaultNaN : Infinity(negative);
  if (IsZero(A)) return Zero(negative);
  if (B.Significand == IntegerBit && ExponentOf(A) != 0 && ExponentOf(B) != 0) {
    // By a power of two only the exponent changes, exactly, while it stays in range.
    const int32_t exponent = ExponentOf(A) - ExponentOf(B) + Bias;
    if (exponent > 0 && exponent < MaxExponent) {
      return TX87{A.Significand, static_cast<uint16_t>(SignOf(negative) | exponent)};
    }
  }
  const TParts a = Unpack(A), b = Unpack(B);
  uint64_t remainder = 0;
  if (a.Significand >= b.Significand) {
    // A 65-bit quotient, its leading one taken off first.
    const uint64_t rest = DivideWide(a.Significand - b.Significand, b.Significand, remainder);
    return Pack(negative, a.Exponent - b.Exponent + Bias, TWide{1} << 127 | TWide{rest} << 63,
                remainder != 0);
  }
  // A 64-bit quotient and one bit more from the remainder.
  const uint64_t quotient = DivideWide(a.Significand, b.Significand, remainder);
  const bool half = remainder >= b.Significand - remainder;
  const uint64_t rest = half ? remainder - (b.Significand - remainder) : remainder * 2;
  return Pack(negative, a.Exponent - b.Exponent + Bias - 1,
              TWide{quotient} << 64 | TWide{half} << 63, rest != 0);
}

// Which comes first, by the bits alone: both finite or infinite, not NaN.
constexpr bool MagnitudeBelow(TX87 A, TX87 B) {
  const int32_t a = ExponentOf(A), b = ExponentOf(B);
  return a < b || (a == b && A.Significand < B.Significand);
}

constexpr bool Less(TX87 A, TX87 B) {
  if (IsNaN(A) || IsNaN(B) || (IsZero(A) && IsZero(B))) return false;
  if (Negative(A) != Negative(B)) return Negative(A);
  return Negative(A) ? MagnitudeBelow(B, A) : MagnitudeBelow(A, B);
}

constexpr bool Equal(TX87 A, TX87 B) {
  return A.Significand == B.Significand && (A.SignExponent == B.SignExponent || IsZero(A)) &&
         !IsNaN(A);
}

constexpr TX87 FromUnsigned(uint64_t Magnitude, bool Negative) {
  if (Magnitude == 0) return Zero(false);
  const int shift = LeadingZeros(Magnitude);
  return TX87{Magnitude << shift, static_cast<uint16_t>(SignOf(Negative) | (Bias + 63 - shift))};
}

// An IEEE binary format narrower than x87's: float and double.
template <typename TBits, int FractionBits, int ExponentBits>
struct TBinary {
  static constexpr int32_t Max = (1 << ExponentBits) - 1;
  static constexpr int32_t Offset = Max / 2;  // the format's exponent bias
  static constexpr TBits FractionMask = (TBits{1} << FractionBits) - 1;

  // Exactly: x87 has more of everything. A signalling NaN is made quiet.
  static constexpr TX87 Widen(TBits X) {
    const bool negative = (X >> (FractionBits + ExponentBits)) != 0;
    const auto exponent = static_cast<int32_t>(X >> FractionBits & Max);
    const uint64_t fraction = static_cast<uint64_t>(X & FractionMask) << (63 - FractionBits);
    const uint16_t sign = SignOf(negative);
    if (exponent == Max) {
      const uint64_t quiet = fraction != 0 ? QuietBit : 0;
      return TX87{IntegerBit | fraction | quiet, static_cast<uint16_t>(sign | MaxExponent)};
    }
    if (exponent != 0) {
      return TX87{IntegerBit | fraction, static_cast<uint16_t>(sign | (exponent - Offset + Bias))};
    }
    if (fraction == 0) return Zero(negative);
    const int shift = LeadingZeros(fraction);
    return TX87{fraction << shift, static_cast<uint16_t>(sign | (Bias - Offset + 1 - shift))};
  }

  // Rounded to nearest, ties to even, once: to a subnormal, zero or infinity
  // where the value does not fit. A NaN keeps its top fraction bits.
  static constexpr TBits Narrow(TX87 X) {
    const TBits sign = TBits{Negative(X)} << (FractionBits + ExponentBits);
    if (IsSpecial(X)) {
      const TBits fraction = static_cast<TBits>(X.Significand << 1 >> (64 - FractionBits));
      const TBits quiet = IsNaN(X) ? TBits{1} << (FractionBits - 1) : 0;
      return sign | TBits{Max} << FractionBits | fraction | quiet;
    }
    if (IsZero(X)) return sign;
    const TParts x = Unpack(X);
    int32_t exponent = x.Exponent - Bias + Offset;
    if (exponent >= Max) return sign | TBits{Max} << FractionBits;
    int shift = 63 - FractionBits;
    if (exponent < 1) {
      shift += 1 - exponent;
      exponent = 1;
    }
    if (shift > 64) return sign;  // below half the smallest subnormal
    const uint64_t kept = shift == 64 ? 0 : x.Significand >> shift;
    const uint64_t dropped =
        shift == 64 ? x.Significand : x.Significand & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    const bool up = dropped > half || (dropped == half && (kept & 1) != 0);
    // The integer bit adds one to the exponent field; a carry out of the
    // significand another, up to infinity.
    return sign |
           ((static_cast<TBits>(exponent - 1) << FractionBits) + static_cast<TBits>(kept + up));
  }
};

using TFloatFormat = TBinary<uint32_t, 23, 8>;
using TDoubleFormat = TBinary<uint64_t, 52, 11>;

// A binary128 number as two little-endian halves (x86 and WebAssembly alike):
// High holds the sign, the 15-bit exponent (biased as in x87) and the top 48
// fraction bits; Low the other 64.
struct TQuadBits {
  uint64_t Low;
  uint64_t High;
};

// Exactly: an extended number's 64 bits fit in binary128's 113, and the two
// formats share their exponent range (x87's subnormals are binary128's).
constexpr TQuadBits ToQuadBits(TX87 X) {
  const uint64_t fraction = X.Significand & ~IntegerBit;
  return TQuadBits{fraction << 49, uint64_t{X.SignExponent} << 48 | fraction >> 15};
}

// Rounded to 64 bits, to nearest, ties to even.
constexpr TX87 FromQuadBits(TQuadBits X) {
  const bool negative = (X.High >> 63) != 0;
  const auto exponent = static_cast<int32_t>(X.High >> 48 & MaxExponent);
  const TWide fraction = TWide{X.High & 0xFFFFFFFFFFFF} << 64 | X.Low;
  if (exponent == MaxExponent) {
    const uint64_t quiet = fraction != 0 ? QuietBit : 0;
    const auto top = static_cast<uint64_t>(fraction >> 49);
    return TX87{IntegerBit | top | quiet, static_cast<uint16_t>(SignOf(negative) | MaxExponent)};
  }
  if (exponent != 0) return Pack(negative, exponent, TWide{1} << 127 | fraction << 15, false);
  if (fraction == 0) return Zero(negative);
  const int shift = LeadingZeros(fraction);
  return Pack(negative, 16 - shift, ShiftLeft(fraction, shift), false);
}

// A long double folded by the compiler, in its own arithmetic: scaled by
// powers of two (exactly) until its integer part has 64 bits, the rest kept
// for rounding.
constexpr TX87 FoldLongDouble(long double X) {
  if (X != X) return DefaultNaN;
  const bool negative = X < 0 || (X == 0 && 1 / X < 0);
  long double magnitude = negative ? -X : X;
  if (magnitude == 0) return Zero(negative);
  if (magnitude > std::numeric_limits<long double>::max()) return Infinity(negative);
  int32_t exponent = Bias + 63;
  for (; magnitude >= 0x1p96L; exponent += 32) magnitude *= 0x1p-32L;
  for (; magnitude >= 0x1p64L; ++exponent) magnitude *= 0.5L;
  for (; magnitude < 0x1p31L; exponent -= 32) magnitude *= 0x1p32L;
  for (; magnitude < 0x1p63L; --exponent) magnitude *= 2;
  const auto high = static_cast<uint64_t>(magnitude);
  const long double rest = (magnitude - static_cast<long double>(high)) * 0x1p64L;
  const auto low = static_cast<uint64_t>(rest);
  return Pack(negative, exponent, TWide{high} << 64 | low, rest != static_cast<long double>(low));
}

constexpr long double UnfoldLongDouble(TX87 X) {
  if (IsNaN(X)) return std::numeric_limits<long double>::quiet_NaN();
  if (IsInfinity(X)) {
    return Negative(X) ? -std::numeric_limits<long double>::infinity()
                       : std::numeric_limits<long double>::infinity();
  }
  long double value = static_cast<long double>(X.Significand);
  int32_t exponent = (IsZero(X) ? Bias : std::max(ExponentOf(X), 1)) - Bias - 63;
  for (; exponent >= 32; exponent -= 32) value *= 0x1p32L;
  for (; exponent <= -32; exponent += 32) value *= 0x1p-32L;
  for (; exponent > 0; --exponent) value *= 2;
  for (; exponent < 0; ++exponent) value *= 0.5L;
  return Negative(X) ? -value : value;
}

inline constexpr bool LongDoubleIsX87 = std::numeric_limits<long double>::digits == 64;
inline constexpr bool LongDoubleIsQuad = std::numeric_limits<long double>::digits == 113;

constexpr TX87 FromLongDouble(long double X) {
  if (std::is_constant_evaluated()) return FoldLongDouble(X);
  if constexpr (LongDoubleIsQuad) {
    return FromQuadBits(BitCast<TQuadBits>(X));
  } else if constexpr (LongDoubleIsX87) {
    // A native build that checks the emulation: the bytes are x87's own.
    TX87 bits;
    std::memcpy(&bits.Significand, &X, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&X) + 8,
                sizeof bits.SignExponent);
    return bits;
  } else {
    return FoldLongDouble(X);
  }
}

constexpr long double ToLongDouble(TX87 X) {
  if (std::is_constant_evaluated()) return UnfoldLongDouble(X);
  if constexpr (LongDoubleIsQuad) {
    return BitCast<long double>(ToQuadBits(X));
  } else if constexpr (LongDoubleIsX87) {
    long double value = 0;
    std::memcpy(&value, &X.Significand, sizeof X.Significand);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &X.SignExponent, sizeof X.SignExponent);
    return value;
  } else {
    return UnfoldLongDouble(X);
  }
}

// Toward zero, as C++ converts. Out of range (undefined in C++) x87 gives
// the lowest integer of the type; so does this for signed types.
template <typename T>
constexpr T ToInteger(TX87 X) {
  const int32_t exponent = ExponentOf(X);
  if (exponent < Bias) return 0;
  const int32_t shift = Bias + 63 - exponent;
  const bool fits = !IsSpecial(X) && shift >= 0;
  const uint64_t magnitude = fits ? X.Significand >> shift : 0;
  if constexpr (std::is_signed_v<T>) {
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + Negative(X);
    if (!fits || magnitude > limit) return std::numeric_limits<T>::min();
  }
  return static_cast<T>(Negative(X) ? 0 - magnitude : magnitude);
}

template <typename T>
constexpr TX87 FromArithmetic(T X) {
  if constexpr (std::is_same_v<T, bool>) {
    return FromUnsigned(X ? 1 : 0, false);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    const auto magnitude = static_cast<uint64_t>(X);
    return X < 0 ? FromUnsigned(0 - magnitude, true) : FromUnsigned(magnitude, false);
  } else if constexpr (std::is_integral_v<T>) {
    return FromUnsigned(X, false);
  } else if constexpr (std::is_same_v<T, float>) {
    return TFloatFormat::Widen(BitCast<uint32_t>(X));
  } else if constexpr (std::is_same_v<T, double>) {
    return TDoubleFormat::Widen(BitCast<uint64_t>(X));
  } else {
    static_assert(std::is_same_v<T, long double>);
    return FromLongDouble(X);
  }
}

template <typename T>
constexpr T ToArithmetic(TX87 X) {
  if constexpr (std::is_same_v<T, bool>) {
    return !IsZero(X);
  } else if constexpr (std::is_integral_v<T>) {
    return ToInteger<T>(X);
  } else if constexpr (std::is_same_v<T, float>) {
    return BitCast<float>(TFloatFormat::Narrow(X));
  } else if constexpr (std::is_same_v<T, double>) {
    return BitCast<double>(TDoubleFormat::Narrow(X));
  } else {
    static_assert(std::is_same_v<T, long double>);
    return ToLongDouble(X);
  }
}

}  // namespace extended_detail

// An x87 extended number in software. Conversions from float, double and
// integers up to 64 bits are exact, as in x87; to float, double or an
// integer they round (or truncate) the 64-bit value once, as x87 does.
class TSoftExtended {
  using TX87 = extended_detail::TX87;

 public:
  constexpr TSoftExtended() = default;
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TSoftExtended(T X) : Value(extended_detail::FromArithmetic(X)) {}

  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr explicit operator T() const { return extended_detail::ToArithmetic<T>(Value); }

  // The value as x87 holds it.
  static constexpr TSoftExtended FromBits(TX87 Bits) {
    TSoftExtended x;
    x.Value = Bits;
    return x;
  }
  constexpr TX87 Bits() const { return Value; }

  friend constexpr TSoftExtended operator+(TSoftExtended A, TSoftExtended B) {
    return FromBits(extended_detail::Sum(A.Value, B.Value, false));
  }
  friend constexpr TSoftExtended operator-(TSoftExtended A, TSoftExtended B) {
    return FromBits(extended_detail::Sum(A.Value, B.Value, true));
  }
  friend constexpr TSoftExtended operator*(TSoftExtended A, TSoftExtended B) {
    return FromBits(extended_detail::Product(A.Value, B.Value));
  }
  friend constexpr TSoftExtended operator/(TSoftExtended A, TSoftExtended B) {
    return FromBits(extended_detail::Quotient(A.Value, B.Value));
  }

  constexpr TSoftExtended operator-() const {
    TSoftExtended x = *this;
    x.Value.SignExponent ^= extended_detail::SignBit;
    return x;
  }
  constexpr TSoftExtended operator+() const { return *this; }

  constexpr TSoftExtended& operator+=(TSoftExtended B) { return *this = *this + B; }
  constexpr TSoftExtended& operator-=(TSoftExtended B) { return *this = *this - B; }
  constexpr TSoftExtended& operator*=(TSoftExtended B) { return *this = *this * B; }
  constexpr TSoftExtended& operator/=(TSoftExtended B) { return *this = *this / B; }

  friend constexpr bool operator==(TSoftExtended A, TSoftExtended B) {
    return extended_detail::Equal(A.Value, B.Value);
  }
  friend constexpr bool operator!=(TSoftExtended A, TSoftExtended B) { return !(A == B); }
  friend constexpr bool operator<(TSoftExtended A, TSoftExtended B) {
    return extended_detail::Less(A.Value, B.Value);
  }
  friend constexpr bool operator<=(TSoftExtended A, TSoftExtended B) { return A < B || A == B; }
  friend constexpr bool operator>(TSoftExtended A, TSoftExtended B) { return B < A; }
  friend constexpr bool operator>=(TSoftExtended A, TSoftExtended B) { return B <= A; }

 private:
  TX87 Value;
};

}  // namespace platform
