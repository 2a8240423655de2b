#pragma once

#include <cstdint>

namespace platform {

// How far a gamepad's right stick moves the sight, which the player otherwise
// moves with the mouse: the settings file's [Joystick] keys.
struct TDIPadAimSetting {
  // Mouse units (pixels of the 640 x 480 picture) a frame with the stick
  // pushed all the way; 16 crosses the screen in about two thirds of a second.
  static constexpr int32_t DefaultSpeed = 16;
  static constexpr int32_t MinSpeed = 1;
  static constexpr int32_t MaxSpeed = 100;
  // Percent of the stick's travel, around its centre, that moves nothing: a
  // worn stick that does not come back quite to the middle leaves the sight be.
  static constexpr int32_t DefaultDeadZone = 20;
  static constexpr int32_t MinDeadZone = 0;
  static constexpr int32_t MaxDeadZone = 90;

  int32_t Speed = DefaultSpeed;
  int32_t DeadZone = DefaultDeadZone;
};

// Turns the right stick into mouse motion, reading by reading. The speed
// grows with the square of the push beyond the dead zone, so a slight push
// makes the small corrections a mouse makes and a full one sweeps; motion
// below one unit a reading is carried over until it adds up to one.
class TDIPadAim {
 public:
  // The motion for one reading with the stick at (X, Y), each -32768..32767.
  void Move(int32_t X, int32_t Y, const TDIPadAimSetting& Setting, int32_t& MotionX,
            int32_t& MotionY);
  void Clear() { RestX = RestY = 0; }

 private:
  double RestX = 0;
  double RestY = 0;
};

}  // namespace platform
