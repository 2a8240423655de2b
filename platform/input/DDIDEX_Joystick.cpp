#include "platform/input/DDIDEX_Joystick.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// A gamepad's buttons in the order a Windows pad shows them to DirectInput.
constexpr SDL_GameControllerButton PadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,
    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};

}  // namespace

std::unique_ptr<TDIJoystick> TDIJoystick::Open(int DeviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
  if (id < 0) return nullptr;
  auto joystick = std::make_unique<TDIJoystick>();
  joystick->InstanceId = id;
  if (SDL_IsGameController(DeviceIndex)) {
    joystick->Controller.reset(SDL_GameControllerOpen(DeviceIndex));
  }
  if (!joystick->Controller) joystick->Raw.reset(SDL_JoystickOpen(DeviceIndex));
  if (!joystick->Controller && !joystick->Raw) return nullptr;
  return joystick;
}

TDIJoyState TDIJoystick::Read() {
  TDIJoyState state;
  if (Controller) {
    ReadController(state);
  } else {
    ReadRaw(state);
  }
  state.X = DIApplyDeadZone(state.X);
  state.Y = DIApplyDeadZone(state.Y);
  for (int j = 0; j < DIButtonCount; ++j) {
    Buttons[j].Follow(state.Buttons[j] != 0);
    state.Buttons[j] = Buttons[j].Read() ? DIHeld : 0;
  }
  return state;
}

int TDIJoystick::ButtonOf(int SdlButton, bool FromController) const {
  if (FromController != static_cast<bool>(Controller)) return -1;
  if (!FromController) return SdlButton < DIButtonCount ? SdlButton : -1;
  for (size_t j = 0; j < std::size(PadButtons); ++j) {
    if (PadButtons[j] == SdlButton) return static_cast<int>(j);
  }
  return -1;
}

void TDIJoystick::ClearPresses() {
  for (auto& button : Buttons) button.Clear();
}

void TDIJoystick::ReadController(TDIJoyState& State) const {
  SDL_GameController* pad = Controller.get();
  State.X = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  State.Y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  // The direction pad steers too, unless the stick is pushed.
  if (DIApplyDeadZone(State.X) == 0 && DIApplyDeadZone(State.Y) == 0) {
    State.X = DIDirection(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    State.Y = DIDirection(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP),
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  }
  for (size_t j = 0; j < std::size(PadButtons); ++j) {
    if (SDL_GameControllerGetButton(pad, PadButtons[j])) State.Buttons[j] = DIHeld;
  }
}

void TDIJoystick::ReadRaw(TDIJoyState& State) const {
  SDL_Joystick* stick = Raw.get();
  const int axes = SDL_JoystickNumAxes(stick);
  if (axes > 0) State.X = SDL_JoystickGetAxis(stick, 0);
  if (axes > 1) State.Y = SDL_JoystickGetAxis(stick, 1);
  // The first hat steers too, unless the stick is pushed.
  if (SDL_JoystickNumHats(stick) > 0 && DIApplyDeadZone(State.X) == 0 &&
      DIApplyDeadZone(State.Y) == 0) {
    const Uint8 hat = SDL_JoystickGetHat(stick, 0);
    State.X = DIDirection(hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT);
    State.Y = DIDirection(hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
  }
  const int buttons = std::min(SDL_JoystickNumButtons(stick), DIButtonCount);
  for (int j = 0; j < buttons; ++j) {
    if (SDL_JoystickGetButton(stick, j)) State.Buttons[j] = DIHeld;
  }
}

}  // namespace platform
