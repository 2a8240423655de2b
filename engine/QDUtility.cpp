#include "engine/QDUtility.h"

#include <cmath>

#include "platform/system/Extended.h"

namespace engine {

using platform::VectorDot;
using platform::VectorLength;
using platform::VectorSub;

void VectorAddTo(TVector2& A, TVector2 B) {
  A = platform::VectorAdd(A, B);
}

void VectorSubFrom(TVector2& A, TVector2 B) {
  A = VectorSub(A, B);
}

TVector2 VectorNegate(TVector2 A) {
  return TVector2{-A.X, -A.Y};
}

platform::Extended VectorLengthSq(TVector2 A) {
  return static_cast<platform::Extended>(A.X) * A.X + static_cast<platform::Extended>(A.Y) * A.Y;
}

platform::Extended VectorAngle(TVector2 A) {
  // Adding +0 turns a negative zero into +0: a negated (1, 0) still points
  // at pi rather than -pi, and (-0, 0) still gives 0.
  return platform::Atan2(static_cast<platform::Extended>(A.Y) + 0.0L,
                         static_cast<platform::Extended>(A.X) + 0.0L);
}

TVector2 VectorRotate(TVector2 A, platform::Extended Angle) {
  // Both from one reduction of the angle, the same values as sinl and cosl
  // give (GCC makes this of the two calls anyway; other compilers do not).
  platform::Extended s = 0;
  platform::Extended c = 0;
  platform::SinCos(Angle, s, c);
  return TVector2{static_cast<float>(A.X * c - A.Y * s), static_cast<float>(A.X * s + A.Y * c)};
}

platform::Extended DistanceToSegment(TVector2 A, TVector2 B, TVector2 P) {
  if (A.X == B.X && A.Y == B.Y) {
    return VectorLength(VectorSub(A, P));
  }
  const TVector2 d = VectorSub(B, A);
  TVector2 v = VectorSub(P, A);
  platform::Extended t = VectorDot(d, v);
  const platform::Extended lengthSq = VectorLengthSq(d);
  if (t > lengthSq) {
    // Beyond B: measure from B instead, which makes t negative.
    v = VectorSub(B, P);
    t = VectorDot(d, v);
  }
  if (t < 0.0L) {
    return VectorLength(v);
  }
  const platform::Extended cross =
      static_cast<platform::Extended>(v.X) * d.Y - static_cast<platform::Extended>(v.Y) * d.X;
  return platform::Fabs(cross) / platform::Sqrt(lengthSq);
}

}  // namespace engine
