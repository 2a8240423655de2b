#pragma once

#include <cstdint>
#include <optional>

#include "config/GameSettings.h"
#include "platform/system/MathPack.h"

namespace platform {

// How a gamepad's right stick moves the sight, which the player otherwise
// moves with the mouse: the settings file's [Joystick] keys.
struct TDIPadAimSetting {
  // The stick moves the sight as a mouse would, faster the further it is
  // pushed (a cursor), or it points: the sight goes where it points.
  static constexpr int32_t ModeCursor = config::kAimMode.min;
  static constexpr int32_t ModePointing = config::kAimMode.max;
  static constexpr int32_t DefaultMode = config::kAimMode.def;
  // Mouse units (pixels of the 640 x 480 picture) a frame with the stick
  // pushed all the way; 16 crosses the screen in about two thirds of a second.
  static constexpr int32_t DefaultSpeed = config::kAimSpeed.def;
  static constexpr int32_t MinSpeed = config::kAimSpeed.min;
  static constexpr int32_t MaxSpeed = config::kAimSpeed.max;
  // Percent of the stick's travel, around its centre, that moves nothing: a
  // worn stick that does not come back quite to the middle leaves the sight be.
  static constexpr int32_t DefaultDeadZone = config::kAimDeadZone.def;
  static constexpr int32_t MinDeadZone = config::kAimDeadZone.min;
  static constexpr int32_t MaxDeadZone = config::kAimDeadZone.max;

  int32_t Speed = DefaultSpeed;
  int32_t DeadZone = DefaultDeadZone;
  int32_t Mode = DefaultMode;
};

// Turns the right stick into mouse motion, reading by reading.
class TDIPadAim {
 public:
  // Where a stick pushed all the way puts the sight: as far from the ship as
  // each battle starts it, and as far as the view looks ahead. Halfway past
  // the dead zone is the edge of the 100 pixel ring where the barrier rises
  // and the banks swap.
  static constexpr float PointingReach = 200;

  // The cursor: the motion for one reading with the stick at (X, Y), each
  // -32768..32767. The speed grows with the square of the push beyond the
  // dead zone, so a slight push makes the small corrections a mouse makes and
  // a full one sweeps; motion below one unit a reading is carried over until
  // it adds up to one.
  void Move(int32_t X, int32_t Y, const TDIPadAimSetting& Setting, int32_t& MotionX,
            int32_t& MotionY);

  // Pointing: where the stick at (X, Y) puts the sight, relative to the ship
  // and in whole units, for one reading; none when the stick is let go, and
  // the sight stays where it is.
  std::optional<TVector2> Point(int32_t X, int32_t Y, const TDIPadAimSetting& Setting);

  void Clear() { *this = TDIPadAim(); }

 private:
  // The cursor's motion below one unit, carried over.
  double RestX = 0;
  double RestY = 0;
  // A stick let go springs back to the middle, and a reading may catch it on
  // the way. The push of the last reading, whether it was falling fast, and
  // where the stick pointed before it began to fall: that is where it is
  // taken to have been let go.
  double LastPush = 0;
  bool Falling = false;
  std::optional<TVector2> Settled;
};

}  // namespace platform
