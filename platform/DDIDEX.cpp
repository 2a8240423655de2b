/*
 * Turns SDL keyboard, mouse and joystick events into DirectInput-style states that the game polls.
 * HandleEvent feeds presses into TPressLatch counters and adds up mouse motion and wheel. Read or
 * Merge then polls one device into Current, which Button reports. Keyboard buttons and directions
 * come from KeyTable's key codes per slot, matched to SDL scancodes through KeyPairs. Joysticks
 * are opened on attach, as game controllers where SDL knows the layout, and are read by their
 * position in Joysticks. A focus change clears every held state, and nothing is reported while
 * unfocused.
 */
#include "platform/DDIDEX.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/Fatal.h"

namespace platform {

namespace {

// One row of KeyPairs; both lookups scan the table linearly and the first match wins.
struct TKeyPair {
  int32_t KeyCode;
  SDL_Scancode Scancode;
};

// Every key of a 105-key PC keyboard and the Japanese keyboard's extra keys,
// by the DirectInput code the settings store. Extended keys are 0x80 + code.
constexpr TKeyPair KeyPairs[] = {
    {0x01, SDL_SCANCODE_ESCAPE},
    {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},
    {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},
    {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},
    {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},
    {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},
    {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},
    {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET},
    {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},
    {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},
    {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE},
    {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},
    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},
    {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},
    {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},
    {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK},
    {0x3B, SDL_SCANCODE_F1},
    {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4},
    {0x3F, SDL_SCANCODE_F5},
    {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},
    {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x46, SDL_SCANCODE_SCROLLLOCK},
    {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},
    {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},
    {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x56, SDL_SCANCODE_NONUSBACKSLASH},  // the ISO key between left shift and Z
    {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12},
    {0x70, SDL_SCANCODE_INTERNATIONAL2},  // kana
    {0x73, SDL_SCANCODE_INTERNATIONAL1},  // ro
    {0x79, SDL_SCANCODE_INTERNATIONAL4},  // henkan
    {0x7B, SDL_SCANCODE_INTERNATIONAL5},  // muhenkan
    {0x7D, SDL_SCANCODE_INTERNATIONAL3},  // yen
    {0x8D, SDL_SCANCODE_KP_EQUALS},
    {0x9C, SDL_SCANCODE_KP_ENTER},
    {0x9D, SDL_SCANCODE_RCTRL},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB7, SDL_SCANCODE_PRINTSCREEN},
    {0xB8, SDL_SCANCODE_RALT},
    {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},
    {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT},
    {0xCD, SDL_SCANCODE_RIGHT},
    {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
    {0xDB, SDL_SCANCODE_LGUI},
    {0xDC, SDL_SCANCODE_RGUI},
    {0xDD, SDL_SCANCODE_APPLICATION},
};

// Slots 32..39: up, down, left, right, then the four diagonals.
constexpr int SlotUp = 32;
constexpr int SlotDown = 33;
constexpr int SlotLeft = 34;
constexpr int SlotRight = 35;
constexpr int SlotUpLeft = 36;
constexpr int SlotUpRight = 37;
constexpr int SlotDownLeft = 38;
constexpr int SlotDownRight = 39;

// The value written for a pressed button; Button tests only this bit.
constexpr uint8_t Held = 0x80;
// Windows reports one wheel notch as 120 units.
constexpr int32_t WheelNotch = 120;

// Aborts instead of returning, so a bad set, slot, button or device index never reads outside
// KeyTable or Current.
[[noreturn]] void RangeError(const char* What, int Value) {
  std::fprintf(stderr, "MIRSEL: input: %s %d is out of range\n", What, Value);
  std::fflush(stderr);
  std::abort();
}

// Both or neither pressed cancel to 0; otherwise full deflection, so left alone gives -AxisMax.
int32_t Direction(bool Negative, bool Positive) {
  if (Negative == Positive) return 0;
  return Negative ? -TDDIDEX::AxisMax : TDDIDEX::AxisMax;
}

// Values within DeadZone either way, ends included, read as 0; larger ones pass unscaled.
int32_t ApplyDeadZone(int32_t Value) {
  return (Value >= -TDDIDEX::DeadZone && Value <= TDDIDEX::DeadZone) ? 0 : Value;
}

// Button bytes combine with OR, so a button held on either device reads as held.
void MergeInto(TDIJoyState& Into, const TDIJoyState& From) {
  Into.X |= From.X;
  Into.Y |= From.Y;
  Into.Z |= From.Z;
  for (size_t i = 0; i < Into.Buttons.size(); ++i) Into.Buttons[i] |= From.Buttons[i];
}

// Lets unique_ptr close a controller, which also closes its joystick.
struct TControllerCloser {
  void operator()(SDL_GameController* Controller) const { SDL_GameControllerClose(Controller); }
};
struct TJoystickCloser {
  void operator()(SDL_Joystick* Joystick) const { SDL_JoystickClose(Joystick); }
};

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

// An attached joystick: opened as a game controller when SDL knows its
// layout (stick and buttons then mean the same on every pad), else raw.
struct TDDIDEX::TJoystick {
  // The SDL instance id, matched against device events; -1 until attached.
  SDL_JoystickID Id = -1;
  // AttachJoystick sets exactly one of Controller and Raw on every joystick it keeps.
  std::unique_ptr<SDL_GameController, TControllerCloser> Controller;
  std::unique_ptr<SDL_Joystick, TJoystickCloser> Raw;
  // The buttons by the game's button number, fed from the device's events.
  std::array<TPressLatch, ButtonCount> Buttons{};

  // Polls axes and buttons, applies the dead zone, then passes each button through its latch, so a
  // press that came and went between polls is still reported once.
  TDIJoyState Read() {
    TDIJoyState state;
    if (Controller) {
      ReadController(state);
    } else {
      ReadRaw(state);
    }
    state.X = ApplyDeadZone(state.X);
    state.Y = ApplyDeadZone(state.Y);
    for (int j = 0; j < ButtonCount; ++j) {
      // Follow also syncs the latch to the polled level, so a press the events did not deliver is
      // still counted.
      Buttons[j].Follow(state.Buttons[j] != 0);
      // The latch's answer replaces the polled level: a button pressed and released between two
      // reads has Pending 1 and reads held once.
      state.Buttons[j] = Buttons[j].Read() ? Held : 0;
    }
    return state;
  }

  // The game's number of an SDL button of this device, -1 for none.
  int ButtonOf(int SdlButton, bool FromController) const {
    // SDL sends both joystick and controller button events for a controller; only the kind
    // matching how the device was opened maps, so one press does not count twice.
    if (FromController != static_cast<bool>(Controller)) return -1;
    // Raw buttons keep their SDL number as the game's number, below ButtonCount.
    if (!FromController) return SdlButton < ButtonCount ? SdlButton : -1;
    // Controller buttons take their index in PadButtons, so START is button 7.
    for (size_t j = 0; j < std::size(PadButtons); ++j) {
      if (PadButtons[j] == SdlButton) return static_cast<int>(j);
    }
    return -1;
  }

 private:
  void ReadController(TDIJoyState& State) const {
    SDL_GameController* pad = Controller.get();
    // Stick values span SDL's signed 16-bit range and go into the state unscaled.
    State.X = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    State.Y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // The direction pad steers too, unless the stick is pushed.
    if (ApplyDeadZone(State.X) == 0 && ApplyDeadZone(State.Y) == 0) {
      // The d-pad gives full deflection through Direction, so a diagonal sets both axes to
      // AxisMax.
      State.X = Direction(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
      State.Y = Direction(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP),
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    }
    // Only pressed buttons are written; the others keep the value the state started with.
    for (size_t j = 0; j < std::size(PadButtons); ++j) {
      if (SDL_GameControllerGetButton(pad, PadButtons[j])) State.Buttons[j] = Held;
    }
  }

  void ReadRaw(TDIJoyState& State) const {
    SDL_Joystick* stick = Raw.get();
    const int axes = SDL_JoystickNumAxes(stick);
    // Axes 0 and 1 serve as X and Y; a device with fewer axes leaves the missing ones unchanged.
    if (axes > 0) State.X = SDL_JoystickGetAxis(stick, 0);
    if (axes > 1) State.Y = SDL_JoystickGetAxis(stick, 1);
    // The first hat steers too, unless the stick is pushed.
    if (SDL_JoystickNumHats(stick) > 0 && ApplyDeadZone(State.X) == 0 &&
        ApplyDeadZone(State.Y) == 0) {
      const Uint8 hat = SDL_JoystickGetHat(stick, 0);
      // The hat's bits give full deflection on each axis, diagonals included.
      State.X = Direction(hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT);
      State.Y = Direction(hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
    }
    // Buttons past ButtonCount are ignored.
    const int buttons = std::min(SDL_JoystickNumButtons(stick), ButtonCount);
    for (int j = 0; j < buttons; ++j) {
      if (SDL_JoystickGetButton(stick, j)) State.Buttons[j] = Held;
    }
  }
};

TDDIDEX::TDDIDEX() {
  // Pads keep working under the offscreen driver and while another window
  // has the keyboard focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    // Without joystick support the program ends through FatalSdlError.
    FatalSdlError("cannot start the joystick input");
  }
  const int count = SDL_NumJoysticks();
  // Opens every device present at start.
  for (int i = 0; i < count; ++i) AttachJoystick(i);
}

TDDIDEX::~TDDIDEX() {
  // Joysticks are closed first, because their deleters call SDL and must run before the subsystem
  // quits.
  Joysticks.clear();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void TDDIDEX::HandleEvent(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(Event.key.keysym.scancode, Event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Motion and wheel add up only while focused; ReadMouse reports the totals and zeroes them.
      if (Focused) {
        MouseMotionX += Event.motion.xrel;
        MouseMotionY += Event.motion.yrel;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(Event.button.button, Event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      // Each notch counts 120 units, so two notches away from the user give 240 and scrolling
      // toward the user gives negative values.
      if (Focused) MouseWheel += Event.wheel.y * WheelNotch;
      break;
    case SDL_WINDOWEVENT:
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // Raw joystick events pass Controller false and controller events pass true; ButtonOf drops
      // the kind that does not match the device.
      HandleJoystickButton(Event.jbutton.which, Event.jbutton.button, false,
                           Event.type == SDL_JOYBUTTONDOWN);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleJoystickButton(Event.cbutton.which, Event.cbutton.button, true,
                           Event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_JOYDEVICEADDED:
      // For added devices jdevice.which is a device index, and for removed ones an instance id,
      // which is what each handler takes.
      AttachJoystick(Event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      DetachJoystick(Event.jdevice.which);
      break;
    default:
      break;
  }
}

void TDDIDEX::SetFocus(bool Value) {
  // Releases are not seen while the focus is elsewhere: start from nothing held.
  // A pad pressed in the background does not count on coming back either.
  if (Value != Focused) {
    // Only a real change clears; a repeated focus event keeps what is held.
    ClearKeyboardAndMouse();
    ClearJoystickPresses();
  }
  Focused = Value;
}

void TDDIDEX::ClearKeyboardAndMouse() {
  // KeysRead is cleared too, so SlotHeld does not report keys from the last read.
  for (auto& key : Keys) key.Clear();
  KeysRead.fill(false);
  for (auto& button : MouseButtons) button.Clear();
  MouseMotionX = MouseMotionY = MouseWheel = 0;
}

void TDDIDEX::ClearJoystickPresses() {
  for (const auto& joystick : Joysticks) {
    for (auto& button : joystick->Buttons) button.Clear();
  }
}

// Pending counts presses not yet reported, capped at MaxPending; Down follows the physical state.
void TDDIDEX::TPressLatch::Press() {
  // A key's auto-repeat is no new press.
  if (!Down && Pending < MaxPending) ++Pending;
  Down = true;
}

void TDDIDEX::TPressLatch::Release() {
  Down = false;
}

// A rising level counts as a press and a low level releases, so holding a button adds no presses.
void TDDIDEX::TPressLatch::Follow(bool Value) {
  if (Value && !Down) Press();
  if (!Value) Release();
}

// Press, release and press again before a read give Pending 2; the reads then return held, not
// held, held, and held again while it stays down, so each press shows with a gap.
bool TDDIDEX::TPressLatch::Read() {
  if (LastRead) {
    // Still held, unless it was let go or pressed anew since.
    LastRead = Down && Pending == 0;
  } else if (Pending > 0) {
    --Pending;
    LastRead = true;
  } else {
    // Nothing pending: the level itself is reported.
    LastRead = Down;
  }
  return LastRead;
}

void TDDIDEX::HandleKey(int Scancode, bool Down) {
  if (!Focused) return;
  const int32_t code = KeyCodeOfScancode(Scancode);
  // Scancodes not in KeyPairs give 0 and are dropped.
  if (code <= 0) return;
  if (Down) {
    // Keys is indexed by key code directly, so it must have more entries than the largest code in
    // KeyPairs, 0xDD.
    Keys[code].Press();
  } else {
    Keys[code].Release();
  }
}

void TDDIDEX::HandleMouseButton(int SdlButton, bool Down) {
  if (!Focused) return;
  int index = -1;
  switch (SdlButton) {
    case SDL_BUTTON_LEFT:
      index = 0;
      break;
    case SDL_BUTTON_RIGHT:
      index = 1;
      break;
    case SDL_BUTTON_MIDDLE:
      index = 2;
      break;
    // Of the side buttons only X1 is mapped, to index 3; every other button is ignored.
    case SDL_BUTTON_X1:
      index = 3;
      break;
    default:
      return;
  }
  if (Down) {
    MouseButtons[index].Press();
  } else {
    MouseButtons[index].Release();
  }
}

void TDDIDEX::HandleJoystickButton(int32_t InstanceId, int Button, bool Controller, bool Down) {
  TJoystick* joystick = FindJoystick(InstanceId);
  if (joystick == nullptr) return;
  const int index = joystick->ButtonOf(Button, Controller);
  if (index < 0) return;
  // Without the focus nothing is read, and no press is kept for later.
  if (Down && Focused) {
    joystick->Buttons[index].Press();
  } else if (!Down) {
    // A release is applied even without the focus, so a button let go in the background is not
    // left down.
    joystick->Buttons[index].Release();
  }
}

// A linear search by instance id; null when the device is not attached.
TDDIDEX::TJoystick* TDDIDEX::FindJoystick(int32_t InstanceId) {
  for (const auto& joystick : Joysticks) {
    if (joystick->Id == InstanceId) return joystick.get();
  }
  return nullptr;
}

void TDDIDEX::AttachJoystick(int DeviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
  // SDL gives no id for this index, so nothing is attached.
  if (id < 0) return;
  // Devices present at start are opened at once and announced again by SDL.
  for (const auto& joystick : Joysticks) {
    if (joystick->Id == id) return;
  }
  auto joystick = std::make_unique<TJoystick>();
  joystick->Id = id;
  // Devices SDL has a controller layout for are opened as controllers; if that fails, the raw
  // joystick is tried instead.
  if (SDL_IsGameController(DeviceIndex)) {
    joystick->Controller.reset(SDL_GameControllerOpen(DeviceIndex));
  }
  if (!joystick->Controller) joystick->Raw.reset(SDL_JoystickOpen(DeviceIndex));
  // A device that cannot be opened is left out, like one never plugged in.
  if (joystick->Controller || joystick->Raw) Joysticks.push_back(std::move(joystick));
}

void TDDIDEX::DetachJoystick(int32_t InstanceId) {
  // Erasing runs the device's closer, and later devices move down, so Joystick1 and Joystick2 name
  // positions in the list, not fixed pads.
  std::erase_if(Joysticks,
                [InstanceId](const auto& joystick) { return joystick->Id == InstanceId; });
}

void TDDIDEX::SetKey(int KeySet, int Slot, int32_t KeyCode) {
  // Both indices are checked before KeyTable is touched.
  if (KeySet < 0 || KeySet >= KeySetCount) RangeError("key set", KeySet);
  if (Slot < 0 || Slot >= SlotCount) RangeError("key slot", Slot);
  KeyTable[KeySet][Slot] = KeyCode;
}

int32_t TDDIDEX::Key(int KeySet, int Slot) const {
  if (KeySet < 0 || KeySet >= KeySetCount) RangeError("key set", KeySet);
  if (Slot < 0 || Slot >= SlotCount) RangeError("key slot", Slot);
  return KeyTable[KeySet][Slot];
}

void TDDIDEX::Read(TDIDevice Device) {
  // Replaces Current with one device's reading.
  Current = ReadDevice(Device);
}

void TDDIDEX::Merge(TDIDevice Device) {
  // Adds another device's reading to Current, so after Read and Merge a button held on either
  // device counts.
  MergeInto(Current, ReadDevice(Device));
}

bool TDDIDEX::Button(int Index) const {
  if (Index < 0 || Index >= ButtonCount) RangeError("button", Index);
  // Only the Held bit counts.
  return (Current.Buttons[Index] & Held) != 0;
}

TDIJoyState TDDIDEX::ReadDevice(TDIDevice Device) {
  switch (Device) {
    case TDIDevice::Keyboard:
      return ReadKeyboard();
    case TDIDevice::Mouse:
      return ReadMouse();
    case TDIDevice::Joystick1:
      return ReadJoystick(0);
    case TDIDevice::Joystick2:
      return ReadJoystick(1);
  }
  // Reached only for a value outside the enumerators; RangeError never returns, so no return value
  // is needed.
  RangeError("device", static_cast<int>(Device));
}

bool TDDIDEX::SlotHeld(int Slot) const {
  for (const auto& set : KeyTable) {
    // A slot is held if any key set maps it to a key read as held this time; non-positive codes
    // and codes past KeysRead are skipped.
    const int32_t code = set[Slot];
    if (code > 0 && code < static_cast<int32_t>(KeysRead.size()) && KeysRead[code]) return true;
  }
  return false;
}

TDIJoyState TDDIDEX::ReadKeyboard() {
  TDIJoyState state;
  if (!Focused) return state;
  // Each key once, however many slots name it.
  for (size_t code = 0; code < Keys.size(); ++code) KeysRead[code] = Keys[code].Read();
  // Slots below ButtonCount are buttons, one per slot.
  for (int b = 0; b < ButtonCount; ++b) {
    if (SlotHeld(b)) state.Buttons[b] = Held;
  }
  // Diagonal slots count toward both of their directions: UpLeft alone gives X and Y both
  // -AxisMax, and up with down cancels to 0.
  const bool up = SlotHeld(SlotUp) || SlotHeld(SlotUpLeft) || SlotHeld(SlotUpRight);
  const bool down = SlotHeld(SlotDown) || SlotHeld(SlotDownLeft) || SlotHeld(SlotDownRight);
  const bool left = SlotHeld(SlotLeft) || SlotHeld(SlotUpLeft) || SlotHeld(SlotDownLeft);
  const bool right = SlotHeld(SlotRight) || SlotHeld(SlotUpRight) || SlotHeld(SlotDownRight);
  state.X = Direction(left, right);
  state.Y = Direction(up, down);
  return state;
}

TDIJoyState TDDIDEX::ReadMouse() {
  TDIJoyState state;
  if (Focused) {
    state.X = MouseMotionX;
    state.Y = MouseMotionY;
    state.Z = MouseWheel;
    for (size_t b = 0; b < MouseButtons.size(); ++b) {
      // Mouse buttons go through their latches like keys, so a click between reads still shows
      // once.
      if (MouseButtons[b].Read()) state.Buttons[b] = Held;
    }
  }
  // Relative motion: each reading reports what came since the previous one.
  MouseMotionX = MouseMotionY = MouseWheel = 0;
  return state;
}

TDIJoyState TDDIDEX::ReadJoystick(int Index) {
  // The game reads nothing while it is in the background, pads included.
  if (!Focused || Index >= JoystickCount()) return {};
  return Joysticks[Index]->Read();
}

int TDDIDEX::ScancodeOfKeyCode(int32_t KeyCode) {
  for (const auto& pair : KeyPairs) {
    if (pair.KeyCode == KeyCode) return pair.Scancode;
  }
  // Key codes with no row give SDL_SCANCODE_UNKNOWN.
  return SDL_SCANCODE_UNKNOWN;
}

int32_t TDDIDEX::KeyCodeOfScancode(int Scancode) {
  // SDL names the ISO key left of Enter apart; the PC sends it as backslash.
  if (Scancode == SDL_SCANCODE_NONUSHASH) Scancode = SDL_SCANCODE_BACKSLASH;
  for (const auto& pair : KeyPairs) {
    if (pair.Scancode == Scancode) return pair.KeyCode;
  }
  // Scancodes with no row give 0, which HandleKey drops.
  return 0;
}

}  // namespace platform
