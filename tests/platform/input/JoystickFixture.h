#pragma once

// A joystick for the input tests: SDL's virtual joystick, plugged in for the
// life of the object. A game controller type gets SDL's standard pad layout
// (a:b0, b:b1, ..., dpad on buttons 11 to 14; leftx:a0, lefty:a1, rightx:a2,
// righty:a3, the left trigger on a4 and the right one on a5).

#include <SDL.h>

#include <algorithm>

namespace joystick_fixture {

// The axes of the gamepad, TVirtualStick::Pad.
inline constexpr int PadLeftX = 0, PadLeftY = 1, PadRightX = 2, PadRightY = 3;
inline constexpr int PadLeftTrigger = 4, PadRightTrigger = 5;

class TVirtualStick {
 public:
  // A plain joystick: two axes, 32 buttons, one hat.
  static TVirtualStick Plain() { return TVirtualStick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 32, 1); }
  // A gamepad SDL knows the layout of.
  static TVirtualStick Pad() { return TVirtualStick(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0); }

  TVirtualStick(SDL_JoystickType Type, int Axes, int Buttons, int Hats) {
    const int index = SDL_JoystickAttachVirtual(Type, Axes, Buttons, Hats);
    if (index >= 0) Handle = SDL_JoystickOpen(index);
    if (Handle != nullptr) Id = SDL_JoystickInstanceID(Handle);
  }
  TVirtualStick(TVirtualStick&& Other) noexcept : Handle(Other.Handle), Id(Other.Id) {
    Other.Handle = nullptr;
  }
  TVirtualStick(const TVirtualStick&) = delete;
  TVirtualStick& operator=(const TVirtualStick&) = delete;
  ~TVirtualStick() { Unplug(); }

  bool Attached() const { return Handle != nullptr; }

  // Axis values go from -32768 to 32767.
  void Axis(int Index, Sint16 Value) { SDL_JoystickSetVirtualAxis(Handle, Index, Value); }
  void Button(int Index, bool Down) { SDL_JoystickSetVirtualButton(Handle, Index, Down ? 1 : 0); }
  void Hat(Uint8 Value) { SDL_JoystickSetVirtualHat(Handle, 0, Value); }
  // A gamepad's trigger, pulled Pull of the way from 0 to 32767 (its axis
  // goes the whole way from -32768 to 32767).
  void Trigger(int Index, int Pull) {
    Axis(Index, static_cast<Sint16>(std::clamp(2 * Pull - 32768, -32768, 32767)));
  }

  void Unplug() {
    if (Handle == nullptr) return;
    SDL_JoystickClose(Handle);
    Handle = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == Id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_Joystick* Handle = nullptr;
  SDL_JoystickID Id = -1;
};

}  // namespace joystick_fixture
