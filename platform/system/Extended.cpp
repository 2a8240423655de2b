#include "platform/system/Extended.h"

#ifdef MIRSEL_EXTENDED_IS_CLASS

#include <algorithm>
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

// Sine, cosine and arctangent are computed in double-double numbers (about
// 106 bits) and rounded to 64 bits, unless the result lies so near halfway
// between two extended numbers that the double-double error could decide
// the rounding: then, and outside the arguments covered, the binary128
// library computes it. Either way the result is the binary128 library's,
// rounded (its error and ours are far below what decides a rounding), only
// some twenty times faster in the browser.

// Hi + Lo, unevaluated, |Lo| at most half a unit in Hi's last place.
struct TDouble2 {
  double Hi;
  double Lo;
};

constexpr TDouble2 Negated(TDouble2 A) {
  return TDouble2{-A.Hi, -A.Lo};
}

// The exact sum as a double-double (Knuth; Dekker's when |A| >= |B|).
TDouble2 TwoSum(double A, double B) {
  const double sum = A + B;
  const double b = sum - A;
  return TDouble2{sum, (A - (sum - b)) + (B - b)};
}
TDouble2 FastTwoSum(double A, double B) {
  const double sum = A + B;
  return TDouble2{sum, B - (sum - A)};
}

// The exact product (Dekker: each factor split in halves of 26 bits, whose
// products double holds exactly), with no fused multiply-add.
TDouble2 TwoProduct(double A, double B) {
  constexpr double Splitter = 0x1p27 + 1;
  const double a = Splitter * A, b = Splitter * B;
  const double aHigh = a - (a - A), bHigh = b - (b - B);
  const double aLow = A - aHigh, bLow = B - bHigh;
  const double product = A * B;
  const double error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
  return TDouble2{product, error};
}

TDouble2 Add(TDouble2 A, TDouble2 B) {
  const TDouble2 high = TwoSum(A.Hi, B.Hi);
  const TDouble2 low = TwoSum(A.Lo, B.Lo);
  const TDouble2 sum = FastTwoSum(high.Hi, high.Lo + low.Hi);
  return FastTwoSum(sum.Hi, sum.Lo + low.Lo);
}

TDouble2 Times(TDouble2 A, TDouble2 B) {
  const TDouble2 product = TwoProduct(A.Hi, B.Hi);
  return FastTwoSum(product.Hi, product.Lo + (A.Hi * B.Lo + A.Lo * B.Hi));
}

TDouble2 Divided(TDouble2 A, TDouble2 B) {
  const double first = A.Hi / B.Hi;
  const TDouble2 rest = Add(A, Negated(Times(TDouble2{first, 0}, B)));
  const double second = rest.Hi / B.Hi;
  const TDouble2 last = Add(rest, Negated(Times(TDouble2{second, 0}, B)));
  return Add(FastTwoSum(first, second), TDouble2{last.Hi / B.Hi, 0});
}

// The polynomial with these coefficients, lowest first, at Z: the terms
// from Exact on are small enough to be summed in double precision.
template <size_t Exact, size_t Count>
TDouble2 Polynomial(const TDouble2 (&Coefficients)[Count], TDouble2 Z) {
  double tail = Coefficients[Count - 1].Hi;
  for (size_t i = Count - 1; i-- > Exact;) tail = tail * Z.Hi + Coefficients[i].Hi;
  TDouble2 sum{tail, 0};
  for (size_t i = Exact; i-- > 0;) sum = Add(Times(sum, Z), Coefficients[i]);
  return sum;
}

// (-1)^n / (2n + 1)!, the sine's series in r^2 after the leading r.
constexpr TDouble2 SineSeries[] = {
    {0x1.0000000000000p+0, 0.0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
    {-0x1.434d2e783f5bcp-113, -0x1.0b87b91be9affp-167},
};
// (-1)^n / (2n)!, the cosine's series in r^2.
constexpr TDouble2 CosineSeries[] = {
    {0x1.0000000000000p+0, 0.0},
    {-0x1.0000000000000p-1, 0.0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {-0x1.3932c5047d60ep-108, -0x1.832b7b530a627p-162},
};
// (-1)^n / (2n + 1), the arctangent's series in t^2 after the leading t.
constexpr TDouble2 ArctangentSeries[] = {
    {0x1.0000000000000p+0, 0.0},
    {-0x1.5555555555555p-2, -0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {-0x1.2492492492492p-3, -0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {-0x1.745d1745d1746p-4, 0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {-0x1.1111111111111p-4, -0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {-0x1.af286bca1af28p-5, -0x1.af286bca1af28p-59},
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},
};
// The arctangent of j / 32, j = 0 … 32.
constexpr TDouble2 ArctangentTable[] = {
    {0.0, 0.0},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

constexpr TDouble2 QuarterTurn = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr TDouble2 HalfTurn = {2 * QuarterTurn.Hi, 2 * QuarterTurn.Lo};
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Pi / 2 * 2^190, rounded, in 64-bit words, lowest first.
constexpr uint64_t PiOver2Fixed[3] = {0x948127044533E63A, 0x62633145C06E0E68, 0x6487ED5110B4611A};
constexpr int FixedPoint = 190;

// 2^E, for E from -1022 to 1023.
double PowerOfTwo(int E) {
  return extended_detail::BitCast<double>(static_cast<uint64_t>(E + 1023) << 52);
}

// Double-doubles reach only so far: beyond, and for zero, infinities and
// NaNs, the library computes.
bool DoubleCanHold(TX87 X) {
  const int32_t exponent = extended_detail::ExponentOf(X) - extended_detail::Bias;
  return !extended_detail::IsZero(X) && exponent > -900 && exponent < 900;
}

// |X| exactly: its 64 bits as 53 and 11.
TDouble2 MagnitudeToDouble2(TX87 X) {
  const extended_detail::TParts x = extended_detail::Unpack(X);
  const double scale = PowerOfTwo(x.Exponent - extended_detail::Bias - 63);
  return FastTwoSum(static_cast<double>(x.Significand & ~uint64_t{0x7FF}) * scale,
                    static_cast<double>(x.Significand & 0x7FF) * scale);
}

// A double as Significand * 2^Exponent, 53 significant bits.
struct TDoubleParts {
  bool Negative;
  int32_t Exponent;
  uint64_t Significand;
};

TDoubleParts Decompose(double X) {
  const auto bits = extended_detail::BitCast<uint64_t>(X);
  const auto exponent = static_cast<int32_t>(bits >> 52 & 0x7FF);
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  return TDoubleParts{(bits >> 63) != 0, exponent - 1075, significand};
}

// A double-double's error, against the smallest distance from halfway that
// is safe: 2^50 of the 2^128 steps below the leading bit (2^-77 of the
// value), where the error is below 2^-100 of it.
constexpr uint64_t NearHalfway = uint64_t{1} << 50;

// A rounded to 64 bits, to nearest, or false when A lies too near halfway.
bool RoundDouble2(TDouble2 A, TX87& Result) {
  const TDoubleParts high = Decompose(A.Hi);
  TWide sum = TWide{high.Significand} << 74;
  if (A.Lo != 0 && std::fabs(A.Lo) >= 0x1p-1022) {
    const TDoubleParts low = Decompose(A.Lo);
    const int32_t shift = low.Exponent - (high.Exponent - 74);
    const TWide part = shift >= 0    ? extended_detail::ShiftLeft(low.Significand, shift)
                       : shift > -64 ? TWide{low.Significand >> -shift}
                                     : 0;
    sum = low.Negative == high.Negative ? sum + part : sum - part;
  }
  const int normalize = extended_detail::LeadingZeros(sum);
  sum = extended_detail::ShiftLeft(sum, normalize);
  const auto low = static_cast<uint64_t>(sum);
  const uint64_t distance =
      low > extended_detail::Half ? low - extended_detail::Half : extended_detail::Half - low;
  if (distance <= NearHalfway) return false;
  Result = extended_detail::Pack(
      high.Negative, high.Exponent + 53 - normalize + extended_detail::Bias, sum, false);
  return true;
}

// |X| less the nearest multiple of pi / 2, Quadrant of them, in fixed point
// (2^-190 units), so that no bit cancels unseen; false where |X| is beyond
// 2^20 or comes within 2^-60 of a multiple.
bool ReduceQuarterTurns(TX87 X, TDouble2& Rest, unsigned& Quadrant) {
  const extended_detail::TParts x = extended_detail::Unpack(X);
  const int32_t exponent = x.Exponent - extended_detail::Bias;
  if (exponent >= 20) return false;
  const double magnitude =
      static_cast<double>(x.Significand) * PowerOfTwo(std::max(exponent, -900) - 63);
  const auto turns = static_cast<uint64_t>(std::floor(magnitude * TwoOverPi + 0.5));
  Quadrant = static_cast<unsigned>(turns & 3);
  if (turns == 0) {
    Rest = MagnitudeToDouble2(X);
    return true;
  }
  // |X| is at least pi / 4 here: its bits all land in the fixed point.
  uint64_t value[4] = {};
  const int32_t shift = FixedPoint + exponent - 63;
  value[shift / 64] = x.Significand << (shift % 64);
  if (shift % 64 != 0) value[shift / 64 + 1] = x.Significand >> (64 - shift % 64);
  TWide carry = 0;
  uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const TWide product = (i < 3 ? extended_detail::Multiply(PiOver2Fixed[i], turns) : 0) + carry;
    carry = product >> 64;
    const TWide difference = TWide{value[i]} - static_cast<uint64_t>(product) - borrow;
    value[i] = static_cast<uint64_t>(difference);
    borrow = static_cast<uint64_t>(difference >> 64) != 0 ? 1 : 0;
  }
  const bool negative = (value[3] >> 63) != 0;
  if (negative) {
    uint64_t add = 1;
    for (uint64_t& word : value) {
      word = ~word + add;
      add = add != 0 && word == 0 ? 1 : 0;
    }
  }
  // Now below 2^190: the leading bit in the three low words.
  const TWide upper = TWide{value[2]} << 64 | value[1];
  if (value[3] != 0 || upper == 0) return false;
  const int lead = 191 - extended_detail::LeadingZeros(upper);
  if (lead < FixedPoint - 60) return false;
  const int offset = lead - 127;
  const TWide top = extended_detail::ShiftRight(TWide{value[1]} << 64 | value[0], offset) |
                    extended_detail::ShiftLeft(value[2], 128 - offset);
  // The top 53 bits, then the next 64 rounded to double.
  const double high = static_cast<double>(static_cast<uint64_t>(top >> 75));
  const double low = static_cast<double>(static_cast<uint64_t>(top >> 11));
  const TDouble2 rest = FastTwoSum(high * PowerOfTwo(offset + 75 - FixedPoint),
                                   low * PowerOfTwo(offset + 11 - FixedPoint));
  Rest = negative ? Negated(rest) : rest;
  return true;
}

// Sine and cosine of X (finite, nonzero), in double-doubles.
bool SineAndCosine(TX87 X, TDouble2& Sine, TDouble2& Cosine) {
  TDouble2 r;
  unsigned quadrant = 0;
  if (!DoubleCanHold(X) || !ReduceQuarterTurns(X, r, quadrant)) return false;
  const TDouble2 square = Times(r, r);
  const TDouble2 sine = Times(r, Polynomial<7>(SineSeries, square));
  const TDouble2 cosine = Polynomial<7>(CosineSeries, square);
  const TDouble2 quarterSines[4] = {sine, cosine, Negated(sine), Negated(cosine)};
  Sine = quarterSines[quadrant];
  Cosine = quarterSines[(quadrant + 1) & 3];
  if (extended_detail::Negative(X)) Sine = Negated(Sine);
  return true;
}

// The arctangent of U > 0: of 1 / U above 1, from the nearest j / 32 on.
TDouble2 ArctangentOfMagnitude(TDouble2 U) {
  const bool inverted = U.Hi > 1;
  if (inverted) U = Divided(TDouble2{1, 0}, U);
  const int nearest = static_cast<int>(U.Hi * 32 + 0.5);
  const TDouble2 c{nearest / 32.0, 0};
  // atan U = atan c + atan t, |t| below 1/64.
  const TDouble2 t = Divided(Add(U, Negated(c)), Add(TDouble2{1, 0}, Times(U, c)));
  const TDouble2 angle =
      Add(ArctangentTable[nearest], Times(t, Polynomial<3>(ArctangentSeries, Times(t, t))));
  return inverted ? Add(QuarterTurn, Negated(angle)) : angle;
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
  const uint64_t high = odd ? parts.Significand : parts.Significand >> 1;
  const uint64_t low = odd ? 0 : parts.Significand << 63;
  const TWide n = TWide{high} << 64 | low;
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
  TDouble2 sine, cosine;
  TX87 result;
  if (SineAndCosine(X.Bits(), sine, cosine) && RoundDouble2(sine, result)) {
    return Extended::FromBits(result);
  }
  return FromQuad(QuadSin(ToQuad(X)));
}

Extended Cos(Extended X) {
  TDouble2 sine, cosine;
  TX87 result;
  if (SineAndCosine(X.Bits(), sine, cosine) && RoundDouble2(cosine, result)) {
    return Extended::FromBits(result);
  }
  return FromQuad(QuadCos(ToQuad(X)));
}

void SinCos(Extended X, Extended& S, Extended& C) {
  TDouble2 sine, cosine;
  TX87 s, c;
  if (SineAndCosine(X.Bits(), sine, cosine) && RoundDouble2(sine, s) && RoundDouble2(cosine, c)) {
    S = Extended::FromBits(s);
    C = Extended::FromBits(c);
    return;
  }
  S = FromQuad(QuadSin(ToQuad(X)));
  C = FromQuad(QuadCos(ToQuad(X)));
}

Extended Atan(Extended X) {
  const TX87 x = X.Bits();
  TX87 result;
  if (DoubleCanHold(x)) {
    const TDouble2 angle = ArctangentOfMagnitude(MagnitudeToDouble2(x));
    if (RoundDouble2(extended_detail::Negative(x) ? Negated(angle) : angle, result)) {
      return Extended::FromBits(result);
    }
  }
  return FromQuad(QuadAtan(ToQuad(X)));
}

Extended Atan2(Extended Y, Extended X) {
  const TX87 y = Y.Bits(), x = X.Bits();
  const int32_t apart = extended_detail::ExponentOf(y) - extended_detail::ExponentOf(x);
  TX87 result;
  if (DoubleCanHold(y) && DoubleCanHold(x) && apart > -900 && apart < 900) {
    const TDouble2 angle =
        ArctangentOfMagnitude(Divided(MagnitudeToDouble2(y), MagnitudeToDouble2(x)));
    const TDouble2 turned = extended_detail::Negative(x) ? Add(HalfTurn, Negated(angle)) : angle;
    if (RoundDouble2(extended_detail::Negative(y) ? Negated(turned) : turned, result)) {
      return Extended::FromBits(result);
    }
  }
  return FromQuad(QuadAtan2(ToQuad(Y), ToQuad(X)));
}

}  // namespace platform

#endif
