#include "platform/input/DDIDEX_PadAim.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double FullTilt = 32767;

}  // namespace

void TDIPadAim::Move(int32_t X, int32_t Y, const TDIPadAimSetting& Setting, int32_t& MotionX,
                     int32_t& MotionY) {
  MotionX = MotionY = 0;
  // One dead zone around the centre, whatever the direction: a diagonal
  // push moves as readily as a straight one.
  const double length = std::hypot(static_cast<double>(X), static_cast<double>(Y));
  const double push = std::min(length / FullTilt, 1.0);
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

}  // namespace platform
