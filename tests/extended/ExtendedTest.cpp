// The software extended numbers against the x87 unit they stand in for: every
// result is compared by the 10 bytes x87 stores, the bytes replays hash.

#include <gtest/gtest.h>

#include <quadmath.h>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"

// The reference values are long double, so they must carry a 64-bit significand, the x87 extended
// format.
static_assert(std::numeric_limits<long double>::digits == 64, "the reference is x87");
// Extended must be the software type; otherwise each test would compare the hardware with itself.
static_assert(!std::is_same_v<platform::Extended, long double>, "built with the emulation");

namespace {

using platform::Extended;
using platform::ExtendedBytes;
using platform::TExtendedBytes;
// GCC's software binary128, which the emulation once computed in.
__extension__ typedef __float128 TQuad;

// Only the leading bytes that TExtendedBytes holds are copied, so whatever follows them inside the
// long double object plays no part in comparisons.
TExtendedBytes X87Bytes(long double X) {
  TExtendedBytes bytes;
  std::memcpy(bytes.data(), &X, bytes.size());
  return bytes;
}

// The comparison is bitwise, unlike ==. So +0 and -0 differ, NaN payloads and signs must match,
// and a NaN equals the same NaN.
bool Same(Extended Soft, long double Hard) {
  return ExtendedBytes(Soft) == X87Bytes(Hard);
}

// %La prints the exact bits as a hexadecimal float, so a failure shows the operands without
// decimal rounding.
std::string Show(long double X) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", X);
  return text;
}

// Units in the last place between two x87 values of the same sign.
long double UlpsApart(long double A, long double B) {
  // Equal values, including equal infinities, return 0 here, before the subtraction could give
  // NaN.
  if (A == B) return 0;
  // The gap is divided by the spacing of representable values just above |A|. For A = 1 and B = 1
  // + 2^-63, the spacing is 2^-63 and the result is 1.
  return std::fabs(A - B) / (std::nextafter(std::fabs(A), INFINITY) - std::fabs(A));
}

// Holds one operation in three arithmetics: the emulation under test, x87 long double as the
// reference, and binary128, which shows where rounding through 113 bits would differ.
struct TBinaryOp {
  const char* Name;
  std::function<Extended(Extended, Extended)> Soft;
  std::function<long double(long double, long double)> Hard;
  std::function<TQuad(TQuad, TQuad)> Quad;
};

// The table is built once. OpNamed looks entries up by the first character of Name.
const std::vector<TBinaryOp>& BinaryOps() {
  static const std::vector<TBinaryOp> ops = {
      {"+", [](Extended A, Extended B) { return A + B; },
       [](long double A, long double B) { return A + B; }, [](TQuad A, TQuad B) { return A + B; }},
      {"-", [](Extended A, Extended B) { return A - B; },
       [](long double A, long double B) { return A - B; }, [](TQuad A, TQuad B) { return A - B; }},
      {"*", [](Extended A, Extended B) { return A * B; },
       [](long double A, long double B) { return A * B; }, [](TQuad A, TQuad B) { return A * B; }},
      {"/", [](Extended A, Extended B) { return A / B; },
       [](long double A, long double B) { return A / B; }, [](TQuad A, TQuad B) { return A / B; }},
  };
  return ops;
}

// Operands where rounding is hard: ties, results just beside a tie, the ends
// of the exponent range, subnormals, zeros of both signs.
const std::vector<long double>& EdgeOperands() {
  static const std::vector<long double> values = {
      1.0L,
      0x1p-64L,  // 1 + this is a tie, to even
      0x3p-64L,  // 1 + this is a tie, away to even
      0x1.0000000000000002p0L,
      0x1p-64L - 0x1p-120L,  // beside a tie: rounding through 113 bits makes it one
      0x1.fffffffffffffffep0L,
      -0x1.8000000000000002p1L,
      0.0L,
      -0.0L,
      3.0L,
      0.1L,
      -7.5L,
      LDBL_MAX,
      -LDBL_MAX,
      LDBL_MIN,
      LDBL_MIN / 3,
      LDBL_TRUE_MIN,
      -LDBL_TRUE_MIN * 5,
      0x1p16000L,
      0x1p-16000L,
      static_cast<long double>(FLT_MAX),
      static_cast<long double>(DBL_MIN),
      3.141592653589793238462643383279502884L,
  };
  return values;
}

// Each of the four operations is run over every ordered pair of the 23 edge operands. The long
// double operands convert implicitly to Extended for Soft.
TEST(SoftExtendedTest, ArithmeticOnEdgeOperandsMatchesX87) {
  for (const TBinaryOp& op : BinaryOps()) {
    for (const long double a : EdgeOperands()) {
      for (const long double b : EdgeOperands()) {
        const long double hard = op.Hard(a, b);
        EXPECT_TRUE(Same(op.Soft(a, b), hard))
            << Show(a) << " " << op.Name << " " << Show(b) << " = " << Show(hard);
      }
    }
  }
}

// Significands with a few bits set give exact ties and results a hair off a
// tie, the cases where rounding through 113 bits first could go wrong.
long double SparseOperand(std::mt19937_64& Random) {
  // The top bit is the explicit integer bit, so the value is normal. Zero to three more random
  // bits are set, and they may coincide.
  uint64_t significand = uint64_t{1} << 63;
  const int bits = static_cast<int>(Random() % 4);
  for (int i = 0; i < bits; ++i) significand |= uint64_t{1} << (Random() % 63);
  // Complementing and then setting the top bit again turns the few set bits into long runs of ones
  // with a few zeros.
  if (Random() % 2) significand = ~significand | uint64_t{1} << 63;  // runs of ones
  // The exponent is in [-65, 64]. Scaling the 64-bit integer by exponent - 63 puts the magnitude
  // in [2^exponent, 2^(exponent + 1)). The integer converts to long double exactly.
  const int exponent = static_cast<int>(Random() % 130) - 65;
  const long double value = std::ldexp(static_cast<long double>(significand), exponent - 63);
  return Random() % 2 ? -value : value;
}

// The significand is fully random with the top bit forced, and the exponent is in [-40, 39], so
// products and quotients stay well inside the range.
long double RandomOperand(std::mt19937_64& Random) {
  const uint64_t significand = Random() | uint64_t{1} << 63;
  const int exponent = static_cast<int>(Random() % 80) - 40;
  const long double value = std::ldexp(static_cast<long double>(significand), exponent - 63);
  return Random() % 2 ? -value : value;
}

// Even iterations use sparse operands and odd ones use random operands. One generator seeded with
// 1 serves all four operations in turn, so each run sees the same operands.
TEST(SoftExtendedTest, ArithmeticOnManyOperandsMatchesX87) {
  std::mt19937_64 random(1);
  constexpr int Count = 200000;
  // Binary128 results are narrowed to long double and compared with x87. Any difference means a
  // double rounding that the emulation has to avoid.
  int nearTies = 0;  // where one rounding through 113 bits would have been wrong
  for (const TBinaryOp& op : BinaryOps()) {
    int mismatches = 0;
    for (int i = 0; i < Count; ++i) {
      const bool sparse = i % 2 == 0;
      const long double a = sparse ? SparseOperand(random) : RandomOperand(random);
      const long double b = sparse ? SparseOperand(random) : RandomOperand(random);
      const long double hard = op.Hard(a, b);
      const Extended soft = op.Soft(a, b);
      if (!Same(soft, hard)) {
        ++mismatches;
        ADD_FAILURE() << Show(a) << " " << op.Name << " " << Show(b) << " = " << Show(hard);
      }
      // Rounded to 113 bits, then to 64, ties to even.
      if (!Same(static_cast<long double>(op.Quad(a, b)), hard)) ++nearTies;
    }
    // The counts are printed even when no failure occurs, to show how close each operation came.
    std::printf("%s: %d of %d differ from x87\n", op.Name, mismatches, Count);
  }
  std::printf("results where rounding through 113 bits alone is wrong: %d\n", nearTies);
  // If no double-rounding case was generated, the agreement above would prove little, so that
  // outcome fails the test.
  EXPECT_GT(nearTies, 0) << "the operands never reach the hard cases";
}

// An unknown operator character throws, so a mistyped case cannot pass silently.
const TBinaryOp& OpNamed(char Name) {
  for (const TBinaryOp& op : BinaryOps()) {
    if (op.Name[0] == Name) return op;
  }
  throw std::invalid_argument("no such operation");
}

// Builds an x87 quiet NaN. Bit 63 (the integer bit) and bit 62 (the quiet bit) are set, with
// Payload in the bits below, so Payload must stay under 2^62. The all-ones exponent is stored in
// bytes 8 and 9, with the sign bit set when Negative.
long double QuietNaN(uint64_t Payload, bool Negative) {
  long double x = 0;
  const uint64_t significand = uint64_t{3} << 62 | Payload;
  const uint16_t signExponent = Negative ? 0xFFFF : 0x7FFF;
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
  return x;
}

// Where integer arithmetic has edges of its own: a carry out of the
// significand, leading bits cancelled, results among the subnormals,
// quotients whose remainder decides, and operands that are not numbers.
TEST(SoftExtendedTest, ArithmeticAtTheSignificandsEdgesMatchesX87) {
  const long double ones = 0x1.fffffffffffffffep0L;  // all 64 bits set
  // Every significand bit is set while the exponent field stays at the subnormal one.
  const long double largestSubnormal = LDBL_MIN - LDBL_TRUE_MIN;
  const long double infinity = INFINITY;
  struct TCase {
    long double A;
    char Op;
    long double B;
  };
  const std::vector<TCase> cases = {
      // Carried into the exponent, or to infinity.
      {ones, '+', 0x1p-64L},
      {ones, '+', 0x1.8p-64L},
      {ones, '+', 0x1p-65L},
      {LDBL_MAX, '+', LDBL_MAX * 0x1p-64L},
      {LDBL_MAX, '+', LDBL_MAX * 0x1p-65L},
      {-LDBL_MAX, '-', LDBL_MAX * 0x1.0000000000000002p-64L},
      {LDBL_MAX, '*', 0x1.0000000000000002p0L},
      {ones, '*', ones},
      {ones, '*', 0x1.0000000000000002p0L},
      {largestSubnormal, '+', LDBL_TRUE_MIN},
      {largestSubnormal, '*', 0x1.0000000000000002p0L},
      {ones, '/', 0x1.fffffffffffffffcp-1L},
      // Leading bits cancelled, with and without bits shifted out.
      {1.0L, '-', 0x1.fffffffffffffffep-1L},
      {0x1.0000000000000002p0L, '-', 0x1.fffffffffffffffep-1L},
      {1.0L, '-', 0x1p-64L},
      {1.0L, '-', 0x1p-65L},
      {1.0L, '-', 0x1.8p-65L},
      {1.0L, '-', 0x1.0000000000000002p-65L},
      {1.0L, '-', 0x1p-200L},
      {0x1.8000000000000002p3L, '+', -0x1.8000000000000000p3L},
      {ones, '-', ones},
      {-ones, '+', ones},
      {LDBL_MIN, '-', LDBL_TRUE_MIN},
      {LDBL_MIN * 1.5L, '-', LDBL_MIN},
      // Subnormal results: exact, ties either way, to zero.
      {LDBL_MIN, '*', 0.75L},
      {0x1.0000000000000002p-16382L, '*', 0.5L},
      {0x1.0000000000000006p-16382L, '*', 0.5L},
      {0x1.0000000000000006p-16382L, '*', 0x1p-30L},
      {LDBL_TRUE_MIN, '*', 0.5L},
      {LDBL_TRUE_MIN, '*', 0.75L},
      {LDBL_TRUE_MIN, '*', 0.25L},
      {LDBL_TRUE_MIN, '*', 1.5L},
      {LDBL_TRUE_MIN, '*', 2.5L},
      {0x1p-8000L, '*', 0x1p-8500L},
      {0x1.0000000000000002p-16380L, '/', 8.0L},
      {0x1.0000000000000006p-16380L, '/', 8.0L},
      {0x1.0000000000000006p-16380L, '/', 0x1p40L},
      {LDBL_MIN, '/', 3.0L},
      {LDBL_TRUE_MIN, '/', LDBL_MAX},
      {LDBL_MAX, '/', LDBL_TRUE_MIN},
      {LDBL_MAX, '/', 0.5L},
      // Quotients a hair beside a tie, and exact ones.
      {1.0L, '/', 3.0L},
      {2.0L, '/', 3.0L},
      {1.0L, '/', ones},
      {ones, '/', 0x1.0000000000000002p0L},
      {0x1.0000000000000002p0L, '/', ones},
      {0x1.5555555555555556p0L, '/', 0x1.5555555555555554p0L},
      {ones, '/', ones},
      {7.0L, '/', 0x1.c000000000000000p1L},
      // By powers of two: exact while the exponent stays in range.
      {0.1L, '/', 2.0L},
      {0.1L, '/', -0x1p-40L},
      {-ones, '/', 1.0L},
      {LDBL_MIN * 2, '/', 2.0L},
      {LDBL_MIN, '/', 2.0L},
      {LDBL_MAX * 0.5L, '/', 0.5L},
      {LDBL_MAX, '/', 0x1p-2L},
      {0x1p-16000L, '/', 0x1p400L},
      // Not numbers, infinities and zeros.
      {infinity, '-', infinity},
      {infinity, '+', -infinity},
      {infinity, '+', infinity},
      {infinity, '*', 0.0L},
      {-0.0L, '*', infinity},
      {infinity, '/', infinity},
      {0.0L, '/', -0.0L},
      {1.0L, '/', -0.0L},
      {-1.0L, '/', infinity},
      {QuietNaN(5, false), '+', 1.0L},
      {1.0L, '*', QuietNaN(5, true)},
      {QuietNaN(5, false), '-', QuietNaN(9, true)},
      {QuietNaN(9, true), '/', QuietNaN(5, false)},
      {infinity, '-', QuietNaN(1, false)},
  };
  // The expected result is always whatever x87 produces, including NaN bits and infinity signs.
  for (const TCase& c : cases) {
    const TBinaryOp& op = OpNamed(c.Op);
    const long double hard = op.Hard(c.A, c.B);
    EXPECT_TRUE(Same(op.Soft(c.A, c.B), hard))
        << Show(c.A) << " " << c.Op << " " << Show(c.B) << " = " << Show(hard);
  }
}

// Roots beside a tie of the last bit (a square root is never on one), of the
// smallest and largest numbers, and of what has none.
TEST(SoftExtendedTest, SquareRootAtItsEdgesMatchesX87) {
  // The first two rows are products, so they are rounded before their roots are taken. The
  // negative, infinite and NaN inputs check that special results carry x87's exact bits.
  const std::vector<long double> values = {
      0x1.fffffffffffffffep0L * 0x1.fffffffffffffffep0L,
      0x1.0000000000000002p0L * 0x1.0000000000000002p0L,
      0x1.fffffffffffffffep-1L,
      0x1.0000000000000002p0L,
      0x1.fffffffffffffffep1L,
      2.0L,
      4.0L,
      0.5L,
      LDBL_TRUE_MIN,
      LDBL_TRUE_MIN * 2,
      LDBL_MIN,
      LDBL_MIN - LDBL_TRUE_MIN,
      LDBL_MAX,
      INFINITY,
      -INFINITY,
      -LDBL_TRUE_MIN,
      -1.0L,
      QuietNaN(7, false),
      QuietNaN(7, true),
  };
  for (const long double x : values) {
    EXPECT_TRUE(Same(platform::Sqrt(x), std::sqrt(x))) << Show(x);
  }
}

// Narrowing at the ends of float's and double's ranges: ties to even,
// subnormals, overflow to infinity; and what integers truncate to.
TEST(SoftExtendedTest, ConversionsAtTheirEdgesMatchX87) {
  // Hexadecimal literals place values exactly at, or one extended unit beside, a float or double
  // tie, overflow bound or subnormal step.
  const std::vector<long double> values = {
      0x1.000001p0L,
      0x1.000003p0L,
      0x1.0000010000000002p0L,
      0x1.00000000000008p0L,
      0x1.00000000000018p0L,
      0x1.fffffffffffff8p1023L,
      0x1.fffffffffffff7fep1023L,
      0x1.ffffffp127L,
      0x1.fffffefffffffffep127L,
      0x1p-1074L,
      0x1p-1075L,
      0x1.0000000000000002p-1075L,
      0x1.8p-1074L,
      0x1.4p-1073L,
      0x1p-1076L,
      0x1p-149L,
      0x1p-150L,
      0x1.0000000000000002p-150L,
      0x1.8p-149L,
      0x1.fffffep-127L,
      0x1.fffffcp-127L,
      0x1.ffffffffffffep-1023L,
      LDBL_MAX,
      LDBL_TRUE_MIN,
      INFINITY,
      QuietNaN(0x123, false),
      -0.0L,
      0.5L,
      -0.5L,
      0.9999999999999999999L,
      -1.5L,
      -0x1p63L,
      0x1.fffffffffffffffep62L,
      -0x1.fffffffffffffffep30L,
  };
  for (const long double x : values) {
    // Each value is tried with both signs, so rounding is checked in both directions.
    for (const long double v : {x, -x}) {
      const Extended soft = v;
      const float f = static_cast<float>(soft);
      const double d = static_cast<double>(soft);
      // Comparing bit patterns makes -0 and NaN payloads count.
      EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(static_cast<float>(v)))
          << Show(v);
      EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(static_cast<double>(v)))
          << Show(v);
      // Widening the narrowed values back into Extended must be exact and match x87.
      EXPECT_TRUE(Same(Extended(d), static_cast<double>(v))) << Show(v);
      EXPECT_TRUE(Same(Extended(f), static_cast<float>(v))) << Show(v);
      EXPECT_TRUE(Same(static_cast<long double>(soft), v)) << Show(v);
      // Casts are compared only where the integer type can hold the truncated value, and -2^63 is
      // left out by the strict bound. Truncation is toward zero, so -1.5 gives -1.
      if (std::fabs(v) < 0x1p63L) {
        EXPECT_EQ(static_cast<int64_t>(soft), static_cast<int64_t>(v)) << Show(v);
      }
      if (std::fabs(v) < 0x1p31L) {
        EXPECT_EQ(static_cast<int32_t>(soft), static_cast<int32_t>(v)) << Show(v);
      }
    }
  }
}

// -(-0) is +0 and -0 * 3 is -0. Under round to nearest, -0 + -0 stays -0 but -0 + +0 is +0. Fabs
// clears the sign, and Sqrt(-0) is -0. == still treats -0 as equal to 0.
TEST(SoftExtendedTest, NegativeZeroKeepsItsSign) {
  const Extended zero = -0.0L;
  EXPECT_TRUE(Same(-zero, 0.0L));
  EXPECT_TRUE(Same(zero * 3, -0.0L));
  EXPECT_TRUE(Same(zero + zero, -0.0L));
  EXPECT_TRUE(Same(zero + 0.0L, 0.0L));
  EXPECT_TRUE(Same(platform::Fabs(zero), 0.0L));
  EXPECT_TRUE(Same(platform::Sqrt(zero), -0.0L));
  EXPECT_EQ(zero, Extended(0));
}

// Each mixed step (float, double, int64 and unsigned operands) is applied to both sides in the
// same order, so any promotion that differs would show in the final bits.
TEST(SoftExtendedTest, CompoundAssignmentsAndMixedOperandsPromoteAsLongDoubleDoes) {
  Extended soft = 1.0L / 3;
  long double hard = 1.0L / 3;
  soft += 0.1f;
  hard += 0.1f;
  soft *= 0.7;
  hard *= 0.7;
  soft -= int64_t{1} << 62;
  hard -= int64_t{1} << 62;
  soft /= 3u;
  hard /= 3u;
  EXPECT_TRUE(Same(soft, hard)) << Show(hard);
  EXPECT_TRUE(Same(2.5f * Extended(0.1L) - 7, 2.5f * 0.1L - 7));
  EXPECT_TRUE(Same(-Extended(hard), -hard));
  EXPECT_LT(Extended(1), 1.5f);
  EXPECT_GE(Extended(2), 2);
  // Double 0.1 is rounded to 53 bits, so it differs from the 64-bit 0.1L.
  EXPECT_NE(Extended(0.1L), 0.1);
}

TEST(SoftExtendedTest, ConversionsMatchX87) {
  std::mt19937_64 random(2);
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    const long double x = i % 2 ? RandomOperand(random) : SparseOperand(random);
    const Extended soft = x;
    const uint64_t u = random();
    const int shift = static_cast<int>(random() % 64);
    // Integers out of range are undefined; x87 would give the lowest one.
    const long double small = x * 0x1p-40L;
    const bool ok = static_cast<float>(soft) == static_cast<float>(x) &&
                    static_cast<double>(soft) == static_cast<double>(x) &&
                    (std::fabs(x) >= 0x1p63L || static_cast<int64_t>(soft) == int64_t(x)) &&
                    (std::fabs(small) >= 0x1p31L ||
                     static_cast<int32_t>(soft * 0x1p-40L) == static_cast<int32_t>(small)) &&
                    Same(Extended(static_cast<int64_t>(u) >> shift),
                         static_cast<long double>(static_cast<int64_t>(u) >> shift)) &&
                    Same(Extended(u >> shift), static_cast<long double>(u >> shift)) &&
                    Same(Extended(static_cast<int32_t>(u)), static_cast<int32_t>(u)) &&
                    Same(Extended(std::bit_cast<double>(u)), std::bit_cast<double>(u)) &&
                    Same(Extended(std::bit_cast<float>(static_cast<uint32_t>(u))),
                         std::bit_cast<float>(static_cast<uint32_t>(u)));
    if (!ok) {
      ++mismatches;
      ADD_FAILURE() << Show(x) << " " << u;
    }
  }
  // Failures have already been reported one by one; the count gives a summary.
  std::printf("conversions: %d of 200000 differ from x87\n", mismatches);
}

// Round-tripping through Extended must reproduce x87's stored bytes, and negation must change only
// the sign.
TEST(SoftExtendedTest, BytesAreThoseX87Stores) {
  for (const long double x : EdgeOperands()) {
    EXPECT_TRUE(Same(x, x)) << Show(x);
    EXPECT_TRUE(Same(-Extended(x), -x)) << Show(x);
  }
  EXPECT_TRUE(Same(Extended(LDBL_MAX) * 2, INFINITY));
  EXPECT_TRUE(Same(-Extended(LDBL_MAX) * 2, -INFINITY));
  // LDBL_TRUE_MIN / 2 lies halfway between 0 and the smallest subnormal. Ties to even give 0.
  EXPECT_TRUE(Same(Extended(LDBL_TRUE_MIN) / 2, 0.0L));  // a tie, to even
  // 3 * LDBL_TRUE_MIN is exact, and halving it gives 1.5 units, a tie that rounds to the even 2
  // units.
  EXPECT_TRUE(Same(Extended(LDBL_TRUE_MIN) * 3 / 2, LDBL_TRUE_MIN * 3 / 2));
}

TEST(SoftExtendedTest, SquareRootMatchesX87) {
  std::mt19937_64 random(3);
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    // Taking fabs keeps the inputs non-negative. When i is a multiple of 3, the operand is scaled
    // by 2^-3000 to test small exponents.
    const long double x =
        std::fabs(i % 2 ? RandomOperand(random) : SparseOperand(random)) * (i % 3 ? 1 : 0x1p-3000L);
    if (!Same(platform::Sqrt(x), std::sqrt(x))) {
      ++mismatches;
      ADD_FAILURE() << Show(x);
    }
  }
  for (const long double x : EdgeOperands()) {
    if (x > 0) {
      EXPECT_TRUE(Same(platform::Sqrt(x), std::sqrt(x))) << Show(x);
    }
  }
  EXPECT_TRUE(Same(platform::Sqrt(2.0L), std::sqrt(2.0L)));
  std::printf("sqrt: %d of 200000 differ from x87\n", mismatches);
}

// The C library's sinl and cosl (80-bit kernels) and atanl and atan2l (the
// x87 arctangent instruction) are not correctly rounded; the emulation is,
// nearly, so the two may part by a unit in the last place.
struct TFunction {
  // Printed in failure messages.
  const char* Name;
  // The second argument is used only by atan2; the other functions ignore it.
  std::function<Extended(long double, long double)> Soft;
  std::function<long double(long double, long double)> Hard;
};

// The sincos row compares only the sine from SinCos against sincosl.
const std::vector<TFunction>& Functions() {
  static const std::vector<TFunction> functions = {
      {"sin", [](long double X, long double) { return platform::Sin(X); },
       [](long double X, long double) { return std::sin(X); }},
      {"cos", [](long double X, long double) { return platform::Cos(X); },
       [](long double X, long double) { return std::cos(X); }},
      {"sincos (sin)",
       [](long double X, long double) {
         Extended s, c;
         platform::SinCos(X, s, c);
         return s;
       },
       [](long double X, long double) {
         long double s, c;
         sincosl(X, &s, &c);
         return s;
       }},
      {"atan", [](long double X, long double) { return platform::Atan(X); },
       [](long double X, long double) { return std::atan(X); }},
      {"atan2", [](long double Y, long double X) { return platform::Atan2(Y, X); },
       [](long double Y, long double X) { return std::atan2(Y, X); }},
  };
  return functions;
}

// Each multiple of pi/4, and the value just above each multiple of pi/2, is where sine or cosine
// is near zero or one and most sensitive. Each angle is paired with six second arguments, which
// only atan2 reads.
TEST(SoftExtendedTest, FunctionsAtHardAnglesAreWithinAUnitOfX87) {
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<long double> angles = {0.0L, -0.0L, 1e-10L, 0.5L, 1.0L, 100.0L, 1e6L};
  for (int k = -8; k <= 8; ++k) {
    angles.push_back(k * pi / 2);
    angles.push_back(std::nextafter(k * pi / 2, INFINITY));
    angles.push_back(k * pi / 4);
  }
  for (const TFunction& f : Functions()) {
    for (const long double a : angles) {
      for (const long double b : {1.0L, -1.0L, 0.0L, -0.0L, 3.0L, -1e-20L}) {
        const long double hard = f.Hard(a, b);
        const long double soft = static_cast<long double>(f.Soft(a, b));
        // UlpsApart measures the gap in units at |soft|, and one unit is allowed.
        EXPECT_LE(UlpsApart(soft, hard), 1) << f.Name << "(" << Show(a) << ", " << Show(b) << ")";
      }
    }
  }
}

TEST(SoftExtendedTest, FunctionsOnManyOperandsAreWithinAUnitOfX87) {
  std::mt19937_64 random(4);
  constexpr int Count = 100000;
  for (const TFunction& f : Functions()) {
    int mismatches = 0;
    for (int i = 0; i < Count; ++i) {
      // Angles the game turns through, and vectors of every quadrant.
      const long double a = std::ldexp(static_cast<long double>(random() >> 1), -60) - 4;
      const long double b = std::ldexp(static_cast<long double>(random() >> 1), -62) - 1;
      const long double hard = f.Hard(a, b);
      const long double soft = static_cast<long double>(f.Soft(a, b));
      // Any difference is counted, but only a gap of more than one unit fails.
      if (hard != soft) ++mismatches;
      EXPECT_LE(UlpsApart(soft, hard), 1) << f.Name << "(" << Show(a) << ", " << Show(b) << ")";
    }
    std::printf("%s: %d of %d differ from x87 by a unit in the last place\n", f.Name, mismatches,
                Count);
  }
}

// The functions round the binary128 library's results (through a faster way
// where it cannot change them): the same bits, on angles the game turns
// through, huge and tiny ones, ones beside a multiple of pi / 2, and
// arctangents over the whole range.
TEST(SoftExtendedTest, FunctionsGiveTheBinary128ResultsRounded) {
  std::mt19937_64 random(5);
  const long double pi = 3.141592653589793238462643383279502884L;
  // Moves X by Steps representable values, upward when Steps is positive and downward when it is
  // negative.
  const auto near = [](long double X, int Steps) {
    for (; Steps > 0; --Steps) X = std::nextafter(X, INFINITY);
    for (; Steps < 0; ++Steps) X = std::nextafter(X, -INFINITY);
    return X;
  };
  std::vector<long double> values;
  for (int i = 0; i < 20000; ++i) {
    const long double unit = std::ldexp(static_cast<long double>(random() >> 1), -63);
    // One value of each kind is added per iteration. Uniform values fall in [-8, 8), and values in
    // [0.5, 1.5) are scaled to exponents in [-70, 19].
    values.push_back((unit * 2 - 1) * 8);
    values.push_back(std::ldexp(unit + 0.5L, static_cast<int>(random() % 90) - 70));
    // Multiples of pi/2 up to 3999 times are nudged by four representable steps or fewer, either
    // way.
    values.push_back(near(static_cast<long double>(random() % 4000) * pi / 2,
                          static_cast<int>(random() % 9) - 4));
    // Exponents in [-1000, 999] give huge and tiny arguments.
    values.push_back(std::ldexp(unit + 0.5L, static_cast<int>(random() % 2000) - 1000));
  }
  // Narrowing binary128 to long double rounds once, to nearest even. The long double inputs widen
  // to binary128 exactly.
  const auto rounded = [](TQuad X) { return static_cast<long double>(X); };
  int differences = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    // Values alternate in sign by index. The second argument is picked by striding 7919 through
    // the list, so the pairs mix different kinds of value.
    const long double x = i % 2 ? values[i] : -values[i];
    const long double y = values[(i * 7919) % values.size()];
    Extended s, c;
    platform::SinCos(x, s, c);
    const bool same = Same(platform::Sin(x), rounded(sinq(x))) &&
                      Same(platform::Cos(x), rounded(cosq(x))) && Same(s, rounded(sinq(x))) &&
                      Same(c, rounded(cosq(x))) && Same(platform::Atan(x), rounded(atanq(x))) &&
                      Same(platform::Atan2(y, x), rounded(atan2q(y, x))) &&
                      Same(platform::Atan2(x, y), rounded(atan2q(x, y)));
    if (!same) {
      ++differences;
      ADD_FAILURE() << Show(x) << " " << Show(y);
    }
  }
  std::printf("functions: %d of %zu arguments differ from binary128 rounded\n", differences,
              values.size());
}

// The rotation table is made with sine and cosine, then rounded to single:
// a unit in the last extended place must not show in it.
TEST(SoftExtendedTest, TheRotationTableComesOutTheSame) {
  const long double pi = 3.141592653589793238462643383279502884L;
  // The 4096 steps of pi/2048 cover one full turn.
  for (int i = 0; i < 4096; ++i) {
    const Extended soft = Extended(static_cast<float>(i)) * platform::Pi / 2048.0L;
    const long double hard = static_cast<long double>(static_cast<float>(i)) * pi / 2048.0L;
    // The argument itself must match bit for bit; otherwise the sine and cosine comparisons below
    // would test nothing, so the test stops at the first mismatch.
    ASSERT_TRUE(Same(soft, hard)) << i;
    // Only the float-rounded values have to agree, since the table stores singles.
    EXPECT_EQ(static_cast<float>(platform::Sin(soft)), static_cast<float>(std::sin(hard))) << i;
    EXPECT_EQ(static_cast<float>(platform::Cos(soft)), static_cast<float>(std::cos(hard))) << i;
  }
}

TEST(SoftExtendedTest, ConstantsFoldedByTheCompilerMatchX87) {
  // constexpr forces compile-time evaluation. These checks confirm that folded constants round
  // exactly as x87 arithmetic at run time.
  constexpr Extended pi = 3.141592653589793238462643383279502884L;
  constexpr Extended quarter = pi / 4;
  constexpr Extended step = 2 * pi / 4096;
  constexpr Extended small = 0.008L;
  EXPECT_TRUE(Same(pi, 3.141592653589793238462643383279502884L));
  EXPECT_TRUE(Same(quarter, 3.141592653589793238462643383279502884L / 4));
  EXPECT_TRUE(Same(step, 2 * 3.141592653589793238462643383279502884L / 4096));
  EXPECT_TRUE(Same(small, 0.008L));
  // Doubling is exact, so TwoPi must be exactly twice the stored pi.
  EXPECT_TRUE(Same(platform::TwoPi, 2 * 3.141592653589793238462643383279502884L));
}

}  // namespace
