/*
 * Wraps one SDL device: opened as a game controller when SDL recognises one, otherwise as a plain
 * joystick. Events reach it through HandleEvent and become press latches for buttons, direction
 * pad or hat, and aim controls; presses are latched only while the game is focused. Read and
 * ReadAim then poll the device, make every latch follow what was polled, and read each latch once,
 * so that a press shorter than a frame is still seen. Read gives the joystick state the game
 * reads. ReadAim gives the part the first pad adds to the mouse: right-stick motion or a pointed
 * place, and two mouse buttons.
 */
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

// The direction pad in the order of TDirections.
constexpr SDL_GameControllerButton PadDirections[] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
// Same order as PadDirections and the enum below, so index d means the same direction for a hat
// and a direction pad.
constexpr Uint8 HatDirections[] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
enum { PadUp, PadDown, PadLeft, PadRight };

// The aim controls in the order of TAimControls.
enum { RightTrigger, SouthButton, LeftTrigger, EastButton };

// A trigger pulled past the sticks' dead zone counts as a pressed button.
constexpr bool TriggerPulled(int32_t Value) {
  // Strictly past: a trigger resting exactly at the dead zone does not count as pulled.
  return Value > DIDeadZone;
}

// A release always counts, so a button let go in the background is not left held; a press counts
// only while focused.
void Tell(TPressLatch& Latch, bool Down, bool Focused) {
  if (!Down) {
    Latch.Release();
  } else if (Focused) {
    Latch.Press();
  }
}

// Latches follow the device's polled state too, for changes no event told
// of, and are read, every one of them, once.
template <size_t N>
std::array<bool, N> ReadLatches(std::array<TPressLatch, N>& Latches,
                                const std::array<bool, N>& Polled) {
  std::array<bool, N> held{};
  for (size_t i = 0; i < N; ++i) {
    // Follow catches changes that no event reported before the latch is read.
    Latches[i].Follow(Polled[i]);
    held[i] = Latches[i].Read();
  }
  return held;
}

}  // namespace

std::unique_ptr<TDIJoystick> TDIJoystick::Open(int DeviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
  // A negative id means SDL could not resolve the index.
  if (id < 0) return nullptr;
  auto joystick = std::make_unique<TDIJoystick>();
  joystick->InstanceId = id;
  if (SDL_IsGameController(DeviceIndex)) {
    joystick->Controller.reset(SDL_GameControllerOpen(DeviceIndex));
  }
  // Opening as a game controller can fail; the device is then tried as a plain joystick.
  if (!joystick->Controller) joystick->Raw.reset(SDL_JoystickOpen(DeviceIndex));
  // When neither open succeeds there is no device, and the caller adds nothing.
  if (!joystick->Controller && !joystick->Raw) return nullptr;
  return joystick;
}

TDIJoyState TDIJoystick::Read() {
  TDIJoyState state;
  // Stays all false for a joystick with no hat.
  TDirections polled{};
  if (Controller) {
    ReadController(state, polled);
  } else {
    ReadRaw(state, polled);
  }
  // The direction latches are read even while the stick is pushed, so a tap on the pad during
  // stick motion is used up and not carried into a later reading.
  const TDirections held = ReadLatches(DirectionLatches, polled);
  // The dead zone is applied before the test below, so a stick resting inside it lets the pad or
  // hat steer.
  state.X = DIApplyDeadZone(state.X);
  state.Y = DIApplyDeadZone(state.Y);
  // The direction pad or hat steers too, unless the stick is pushed.
  if (state.X == 0 && state.Y == 0) {
    state.X = DIDirection(held[PadLeft], held[PadRight]);
    state.Y = DIDirection(held[PadUp], held[PadDown]);
  }
  for (int j = 0; j < DIButtonCount; ++j) {
    // Polled buttons are followed and then read, so the result is held for a live press and for
    // one pressed and released since the last reading.
    Buttons[j].Follow(state.Buttons[j] != 0);
    state.Buttons[j] = Buttons[j].Read() ? DIHeld : 0;
  }
  return state;
}

TDIJoyState TDIJoystick::ReadAim(const TDIPadAimSetting& Setting,
                                 std::optional<TVector2>& Pointed) {
  TDIJoyState state;
  // Cleared first, so a cursor-mode reading or a plain joystick leaves no pointed place behind.
  Pointed.reset();
  if (!Controller) return state;
  SDL_GameController* pad = Controller.get();
  const int32_t x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
  const int32_t y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
  if (Setting.Mode == TDIPadAimSetting::ModePointing) {
    // In pointing mode X and Y stay 0; the pointed place, if any, is what moves the sight.
    Pointed = Aim.Point(x, y, Setting);
  } else {
    Aim.Move(x, y, Setting, state.X, state.Y);
  }
  const TAimControls held = ReadLatches(AimLatches, PolledAimControls());
  // Button 0 is the left mouse button and button 1 the right, in MouseButtons order.
  if (held[RightTrigger] || held[SouthButton]) state.Buttons[0] = DIHeld;
  if (held[LeftTrigger] || held[EastButton]) state.Buttons[1] = DIHeld;
  return state;
}

TDIJoystick::TAimControls TDIJoystick::PolledAimControls() const {
  SDL_GameController* pad = Controller.get();
  TAimControls polled{};
  polled[RightTrigger] =
      TriggerPulled(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  polled[SouthButton] = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
  polled[LeftTrigger] =
      TriggerPulled(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  polled[EastButton] = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) != 0;
  return polled;
}

void TDIJoystick::HandleEvent(const SDL_Event& Event, bool Focused) {
  switch (Event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const int index = ButtonOf(Event.jbutton.button, false);
      // A raw button number at or past DIButtonCount has no slot and is dropped.
      if (index >= 0) Tell(Buttons[index], Event.type == SDL_JOYBUTTONDOWN, Focused);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleControllerButton(Event.cbutton.button, Event.type == SDL_CONTROLLERBUTTONDOWN, Focused);
      break;
    case SDL_JOYHATMOTION:
      HandleHat(Event.jhat.hat, Event.jhat.value, Focused);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Stick motion also arrives here; only the two triggers are acted on.
      HandleTrigger(Event.caxis.axis, Event.caxis.value, Focused);
      break;
    default:
      break;
  }
}

void TDIJoystick::HandleControllerButton(int SdlButton, bool Down, bool Focused) {
  if (!Controller) return;
  const int index = ButtonOf(SdlButton, true);
  // One press can feed several latches: A is joystick button 0 here and, below, the left mouse
  // button through the south aim control.
  if (index >= 0) Tell(Buttons[index], Down, Focused);
  for (size_t d = 0; d < std::size(PadDirections); ++d) {
    if (PadDirections[d] == SdlButton) Tell(DirectionLatches[d], Down, Focused);
  }
  if (SdlButton == SDL_CONTROLLER_BUTTON_A) Tell(AimLatches[SouthButton], Down, Focused);
  if (SdlButton == SDL_CONTROLLER_BUTTON_B) Tell(AimLatches[EastButton], Down, Focused);
}

void TDIJoystick::HandleHat(int Hat, Uint8 Value, bool Focused) {
  // A game controller's direction pad comes as its buttons instead.
  if (Controller || Hat != 0) return;
  for (size_t d = 0; d < std::size(HatDirections); ++d) {
    // The value is a bitmask: SDL_HAT_LEFTUP sets both the up and the left bits, so two latches
    // are pressed.
    Tell(DirectionLatches[d], (Value & HatDirections[d]) != 0, Focused);
  }
}

void TDIJoystick::HandleTrigger(int Axis, int32_t Value, bool Focused) {
  if (Axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    Tell(AimLatches[RightTrigger], TriggerPulled(Value), Focused);
  }
  if (Axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
    Tell(AimLatches[LeftTrigger], TriggerPulled(Value), Focused);
  }
}

int TDIJoystick::ButtonOf(int SdlButton, bool FromController) const {
  // SDL also reports a controller's buttons as plain joystick events, and a plain joystick sends
  // no controller events; rejecting the mismatch counts each press once.
  if (FromController != static_cast<bool>(Controller)) return -1;
  // A plain joystick's button number is used directly, from 0 to DIButtonCount - 1.
  if (!FromController) return SdlButton < DIButtonCount ? SdlButton : -1;
  // The button's place in PadButtons is its index: A gives 0, the touchpad 16.
  for (size_t j = 0; j < std::size(PadButtons); ++j) {
    if (PadButtons[j] == SdlButton) return static_cast<int>(j);
  }
  return -1;
}

void TDIJoystick::ClearPresses() {
  for (auto& button : Buttons) button.Clear();
  for (auto& direction : DirectionLatches) direction.Clear();
  for (auto& control : AimLatches) control.Clear();
  Aim.Clear();
}

void TDIJoystick::ReadController(TDIJoyState& State, TDirections& Directions) const {
  SDL_GameController* pad = Controller.get();
  State.X = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  State.Y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  for (size_t d = 0; d < std::size(PadDirections); ++d) {
    Directions[d] = SDL_GameControllerGetButton(pad, PadDirections[d]) != 0;
  }
  for (size_t j = 0; j < std::size(PadButtons); ++j) {
    // PadButtons has 17 entries, all within the state's 32 buttons.
    if (SDL_GameControllerGetButton(pad, PadButtons[j])) State.Buttons[j] = DIHeld;
  }
}

void TDIJoystick::ReadRaw(TDIJoyState& State, TDirections& Directions) const {
  SDL_Joystick* stick = Raw.get();
  const int axes = SDL_JoystickNumAxes(stick);
  // Axes the device lacks stay 0.
  if (axes > 0) State.X = SDL_JoystickGetAxis(stick, 0);
  if (axes > 1) State.Y = SDL_JoystickGetAxis(stick, 1);
  if (SDL_JoystickNumHats(stick) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(stick, 0);
    for (size_t d = 0; d < std::size(HatDirections); ++d) {
      Directions[d] = (hat & HatDirections[d]) != 0;
    }
  }
  // Buttons past DIButtonCount are ignored.
  const int buttons = std::min(SDL_JoystickNumButtons(stick), DIButtonCount);
  for (int j = 0; j < buttons; ++j) {
    if (SDL_JoystickGetButton(stick, j)) State.Buttons[j] = DIHeld;
  }
}

}  // namespace platform
