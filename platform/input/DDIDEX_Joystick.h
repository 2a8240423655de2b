#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/input/DDIDEX_PadAim.h"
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
  bool IsGameController() const { return static_cast<bool>(Controller); }

  // The stick (or the direction pad or first hat when the stick rests) past
  // the dead zone, and the buttons, with every press of a button or of a
  // direction of the pad or hat read at least once.
  TDIJoyState Read();

  // What a game controller does in place of the mouse: the right stick's
  // motion, the right trigger or the south button as the left mouse button
  // (button 0) and the left trigger or the east button as the right one
  // (button 1), each press read at least once. Nothing for a plain joystick.
  // A stick that points gives no motion but where it points, in Pointed
  // (none when it is let go).
  TDIJoyState ReadAim(const TDIPadAimSetting& Setting, std::optional<TVector2>& Pointed);

  // A button, hat or trigger event of this device. Without the focus a press
  // is not kept for later; a release always counts.
  void HandleEvent(const SDL_Event& Event, bool Focused);
  void ClearPresses();

 private:
  struct TControllerCloser {
    void operator()(SDL_GameController* Controller) const { SDL_GameControllerClose(Controller); }
  };
  struct TJoystickCloser {
    void operator()(SDL_Joystick* Joystick) const { SDL_JoystickClose(Joystick); }
  };

  // The direction pad or hat: up, down, left, right.
  using TDirections = std::array<bool, 4>;
  // The controls that stand in for the mouse buttons: right trigger, south
  // button (the left mouse button), left trigger, east button (the right).
  using TAimControls = std::array<bool, 4>;

  // The game's number of an SDL button of this device, -1 for none.
  int ButtonOf(int SdlButton, bool FromController) const;
  void HandleControllerButton(int SdlButton, bool Down, bool Focused);
  void HandleHat(int Hat, Uint8 Value, bool Focused);
  void HandleTrigger(int Axis, int32_t Value, bool Focused);

  void ReadController(TDIJoyState& State, TDirections& Directions) const;
  void ReadRaw(TDIJoyState& State, TDirections& Directions) const;
  TAimControls PolledAimControls() const;

  SDL_JoystickID InstanceId = -1;
  std::unique_ptr<SDL_GameController, TControllerCloser> Controller;
  std::unique_ptr<SDL_Joystick, TJoystickCloser> Raw;
  // The buttons by the game's button number, fed from the device's events.
  std::array<TPressLatch, DIButtonCount> Buttons{};
  std::array<TPressLatch, 4> DirectionLatches{};
  // Latched apart from Buttons: the south and east buttons are read both as
  // pad buttons and as mouse buttons, each reading with its own presses.
  std::array<TPressLatch, 4> AimLatches{};
  TDIPadAim Aim;
};

}  // namespace platform
