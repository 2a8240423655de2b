#include "platform/input/DDIDEX_PadAim.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double FullTilt = 32767;

// A push that falls by more than this share of the travel in one reading is
// the stick springing back, not a hand easing it.
constexpr double SpringBack = 0.15;

// The push of a stick Length from its middle: 0 there, 1 all the way out,
// whatever the direction.
double PushOf(double Length) {
  return std::min(Length / FullTilt, 1.0);
}

}  // namespace

void TDIPadAim::Move(int32_t X, int32_t Y, const TDIPadAimSetting& Setting, int32_t& MotionX,
                     int32_t& MotionY) {
  MotionX = MotionY = 0;
  // One dead zone around the centre, whatever the direction: a diagonal
  // push moves as readily as a straight one.
  const double length = std::hypot(static_cast<double>(X), static_cast<double>(Y));
  const double push = PushOf(length);
  const double dead = Setting.DeadZone / 100.0;
  if (push <= dead) {
    Clear();
    return;
  }
  const double beyond = (push - dead) / (1.0 - dead);
  const double speed = Setting.Speed * beyond * beyond;
  RestX += speed * X / length;
  RestY += speed * Y / length;
  MotionX = static_cast<int32_t>(RestX);
  MotionY = static_cast<int32_t>(RestY);
  RestX -= MotionX;
  RestY -= MotionY;
}

std::optional<TVector2> TDIPadAim::Point(int32_t X, int32_t Y, const TDIPadAimSetting& Setting) {
  const double length = std::hypot(static_cast<double>(X), static_cast<double>(Y));
  const double push = PushOf(length);
  const double dead = Setting.DeadZone / 100.0;
  if (push <= dead) {
    // Let go: the sight stays where the stick pointed before it sprang back.
    const std::optional<TVector2> before = Falling ? Settled : std::nullopt;
    Clear();
    return before;
  }
  // Out from the ship with the push beyond the dead zone, in its direction.
  const double reach = PointingReach * (push - dead) / (1.0 - dead);
  const TVector2 at{static_cast<float>(std::round(reach * X / length)),
                    static_cast<float>(std::round(reach * Y / length))};
  // Once falling fast, a stick that keeps coming back is still springing.
  Falling = push < LastPush - SpringBack || (Falling && push < LastPush);
  LastPush = push;
  if (!Falling) Settled = at;
  return at;
}

}  // namespace platform
