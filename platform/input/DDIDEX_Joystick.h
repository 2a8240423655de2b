#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/input/DIJoyState.h"
#include "platform/input/PressLatch.h"

namespace platform {

// An attached joystick: opened as a game controller when SDL knows its
// layout (stick and buttons then mean the same on every pad), else raw.
class TDIJoystick {
 public:
  // The device at SDL's DeviceIndex; null when it cannot be opened, so that
  // it is left out like one never plugged in.
  static std::unique_ptr<TDIJoystick> Open(int DeviceIndex);

  SDL_JoystickID Id() const { return InstanceId; }

  // The stick (or the direction pad or first hat when the stick rests) past
  // the dead zone, and the buttons with every press read at least once.
  TDIJoyState Read();

  // The game's number of an SDL button of this device, -1 for none.
  int ButtonOf(int SdlButton, bool FromController) const;
  // A button's press or release, told by the device's events.
  void Press(int Button) { Buttons[Button].Press(); }
  void Release(int Button) { Buttons[Button].Release(); }
  void ClearPresses();

 private:
  struct TControllerCloser {
    void operator()(SDL_GameController* Controller) const { SDL_GameControllerClose(Controller); }
  };
  struct TJoystickCloser {
    void operator()(SDL_Joystick* Joystick) const { SDL_JoystickClose(Joystick); }
  };

  void ReadController(TDIJoyState& State) const;
  void ReadRaw(TDIJoyState& State) const;

  SDL_JoystickID InstanceId = -1;
  std::unique_ptr<SDL_GameController, TControllerCloser> Controller;
  std::unique_ptr<SDL_Joystick, TJoystickCloser> Raw;
  // The buttons by the game's button number, fed from the device's events.
  std::array<TPressLatch, DIButtonCount> Buttons{};
};

}  // namespace platform
