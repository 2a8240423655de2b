#pragma once

#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"

namespace engine {

using platform::TVector2;

void VectorAddTo(TVector2& A, TVector2 B);    // A := A + B
void VectorSubFrom(TVector2& A, TVector2 B);  // A := A - B
TVector2 VectorNegate(TVector2 A);

// A.X * A.X + A.Y * A.Y in extended precision, not rounded to single.
platform::Extended VectorLengthSq(TVector2 A);

// atan2(A.Y, A.X) in (-pi, pi]; (0, 0) gives 0.
platform::Extended VectorAngle(TVector2 A);

// A turned by Angle radians (+X toward +Y), stored as singles.
TVector2 VectorRotate(TVector2 A, platform::Extended Angle);

// Distance from P to the nearest point of the segment AB; a segment of zero
// length gives the distance to A.
platform::Extended DistanceToSegment(TVector2 A, TVector2 B, TVector2 P);

}  // namespace engine
