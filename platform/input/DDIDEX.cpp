/*
 * Input events arrive through HandleEvent, which records key presses, mouse buttons, motion and
 * wheel, and passes joystick events to each device's own object. It records them only while the
 * window has the focus, and a change of focus clears them all. Read and Merge later turn one
 * device at a time into a TDIJoyState kept in Current, which Button and the axis getters report.
 * The keyboard is read through the key-assignment table: keys become slots, slots become buttons
 * and directions. The mouse reading also takes in the first joystick's aim controls.
 */
#include "platform/input/DDIDEX.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/input/DDIDEX_Joystick.h"
#include "platform/system/Fatal.h"

namespace platform {

namespace {

// Slots 32..39: up, down, left, right, then the four diagonals.
constexpr int SlotUp = 32;
constexpr int SlotDown = 33;
constexpr int SlotLeft = 34;
constexpr int SlotRight = 35;
constexpr int SlotUpLeft = 36;
constexpr int SlotUpRight = 37;
constexpr int SlotDownLeft = 38;
constexpr int SlotDownRight = 39;

// Windows reports one wheel notch as 120 units.
constexpr int32_t WheelNotch = 120;

// Never returns, so an index out of range never reaches the tables; callers use it for programming
// errors.
[[noreturn]] void RangeError(const char* What, int Value) {
  std::fprintf(stderr, "MIRSEL: input: %s %d is out of range\n", What, Value);
  std::fflush(stderr);
  std::abort();
}

// Axes are ORed bit by bit, not summed: an X of -1000 merged with 0 stays -1000. A button held on
// either device reads held.
void MergeInto(TDIJoyState& Into, const TDIJoyState& From) {
  Into.X |= From.X;
  Into.Y |= From.Y;
  Into.Z |= From.Z;
  for (size_t i = 0; i < Into.Buttons.size(); ++i) Into.Buttons[i] |= From.Buttons[i];
}

}  // namespace

// With WhenAsked, Joysticks stays empty, so joystick readings are empty states until OpenJoysticks
// runs.
TDDIDEX::TDDIDEX(TOpening Opening) {
  if (Opening == TOpening::AtOnce) OpenJoysticks();
}

void TDDIDEX::OpenJoysticks() {
  // The flag keeps SDL_InitSubSystem to one call, matching the destructor's single
  // SDL_QuitSubSystem.
  if (JoysticksOpen) return;
  // Pads keep working under the offscreen driver and while another window
  // has the keyboard focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    FatalSdlError("cannot start the joystick input");
  }
  JoysticksOpen = true;
  const int count = SDL_NumJoysticks();
  // Each device becomes an entry of Joysticks in index order, which decides the game's first and
  // second joystick.
  for (int i = 0; i < count; ++i) AttachJoystick(i);
}

// Joysticks are cleared first, so each device is closed while its subsystem is still running.
TDDIDEX::~TDDIDEX() {
  Joysticks.clear();
  if (JoysticksOpen) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void TDDIDEX::HandleEvent(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(Event.key.keysym.scancode, Event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (Focused) {
        // Motion adds up over events until ReadMouse takes it and zeroes it; motion while
        // unfocused is dropped, not stored.
        MouseMotionX += Event.motion.xrel;
        MouseMotionY += Event.motion.yrel;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(Event.button.button, Event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      if (Focused) MouseWheel += Event.wheel.y * WheelNotch;
      break;
    case SDL_WINDOWEVENT:
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
      // A button pressed before the window was there, or while another had the focus, sends
      // no event here: it is read as held from the moment the window takes the input.
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          Event.window.event == SDL_WINDOWEVENT_SHOWN) {
        // Also on SHOWN, since a new window counts as focused without a focus event.
        FollowHeldMouseButtons();
      }
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // Each joystick event goes to the device with that instance id.
      HandleJoystickEvent(Event.jbutton.which, Event);
      break;
    case SDL_JOYHATMOTION:
      HandleJoystickEvent(Event.jhat.which, Event);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleJoystickEvent(Event.cbutton.which, Event);
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandleJoystickEvent(Event.caxis.which, Event);
      break;
    case SDL_JOYDEVICEADDED:
      // On this event SDL gives a device index; on removal it gives an instance id.
      AttachJoystick(Event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      DetachJoystick(Event.jdevice.which);
      break;
    default:
      break;
  }
}

// Only a real change clears: SetFocus(true) while already focused keeps the presses and motion
// recorded so far.
void TDDIDEX::SetFocus(bool Value) {
  // Releases are not seen while the focus is elsewhere: start from nothing held.
  // A pad pressed in the background does not count on coming back either.
  if (Value != Focused) {
    ClearKeyboardAndMouse();
    ClearJoystickPresses();
  }
  Focused = Value;
}

void TDDIDEX::FollowHeldMouseButtons() {
  if (!Focused) return;
  // The system's own state (the X server's, Windows'), not SDL's, which knows only of the
  // presses it has had events for.
  const uint32_t held = SDL_GetGlobalMouseState(nullptr, nullptr);
  // Same order as MouseButtons and HandleMouseButton: left 0, right 1, middle 2, first side button
  // 3.
  constexpr std::array<uint32_t, MouseButtonCount> masks = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK,
                                                            SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
  for (size_t i = 0; i < masks.size(); ++i) {
    // Only presses are followed here; a button SDL has as held but the system does not is left as
    // it is.
    if ((held & masks[i]) != 0) MouseButtons[i].Follow(true);
  }
}

void TDDIDEX::ClearKeyboardAndMouse() {
  for (auto& key : Keys) key.Clear();
  // KeysRead is cleared too, so SlotHeld reports nothing from before the focus changed.
  KeysRead.fill(false);
  for (auto& button : MouseButtons) button.Clear();
  MouseMotionX = MouseMotionY = MouseWheel = 0;
}

void TDDIDEX::ClearJoystickPresses() {
  for (const auto& joystick : Joysticks) joystick->ClearPresses();
}

void TDDIDEX::HandleKey(int Scancode, bool Down) {
  if (!Focused) return;
  const int32_t code = KeyCodeOfScancode(Scancode);
  // A code of 0 or less names no DirectInput key, and its event is dropped.
  if (code <= 0) return;
  if (Down) {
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
    case SDL_BUTTON_X1:
      index = 3;
      break;
    default:
      // Any other button, the second side button included, is ignored.
      return;
  }
  if (Down) {
    MouseButtons[index].Press();
  } else {
    MouseButtons[index].Release();
  }
}

void TDDIDEX::HandleJoystickEvent(int32_t InstanceId, const SDL_Event& Event) {
  TDIJoystick* joystick = FindJoystick(InstanceId);
  // An event for an unknown instance id is dropped. Focused is passed on so the device can tell a
  // release, which always counts, from a press.
  if (joystick != nullptr) joystick->HandleEvent(Event, Focused);
}

TDIJoystick* TDDIDEX::FindJoystick(int32_t InstanceId) {
  for (const auto& joystick : Joysticks) {
    if (joystick->Id() == InstanceId) return joystick.get();
  }
  return nullptr;
}

void TDDIDEX::AttachJoystick(int DeviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
  // A negative id means SDL could not resolve the index.
  if (id < 0) return;
  // Devices present at start are opened at once and announced again by SDL.
  for (const auto& joystick : Joysticks) {
    if (joystick->Id() == id) return;
  }
  auto joystick = TDIJoystick::Open(DeviceIndex);
  // A device that cannot be opened is left out, so JoystickCount does not change.
  if (joystick) Joysticks.push_back(std::move(joystick));
}

void TDDIDEX::DetachJoystick(int32_t InstanceId) {
  // Removing one shifts the later ones down: when the first of two pads goes, the second becomes
  // the game's first joystick.
  std::erase_if(Joysticks,
                [InstanceId](const auto& joystick) { return joystick->Id() == InstanceId; });
}

void TDDIDEX::SetKey(int KeySet, int Slot, int32_t KeyCode) {
  if (KeySet < 0 || KeySet >= KeySetCount) RangeError("key set", KeySet);
  if (Slot < 0 || Slot >= SlotCount) RangeError("key slot", Slot);
  // The code is stored as given; SlotHeld skips codes outside 1..255 when reading.
  KeyTable[KeySet][Slot] = KeyCode;
}

int32_t TDDIDEX::Key(int KeySet, int Slot) const {
  if (KeySet < 0 || KeySet >= KeySetCount) RangeError("key set", KeySet);
  if (Slot < 0 || Slot >= SlotCount) RangeError("key slot", Slot);
  return KeyTable[KeySet][Slot];
}

void TDDIDEX::Read(TDIDevice Device) {
  // Current is replaced, so the previous reading's buttons and axes do not carry over.
  Current = ReadDevice(Device);
}

void TDDIDEX::Merge(TDIDevice Device) {
  MergeInto(Current, ReadDevice(Device));
}

bool TDDIDEX::Button(int Index) const {
  if (Index < 0 || Index >= ButtonCount) RangeError("button", Index);
  // Only the DIHeld bit counts, whatever else the byte holds.
  return (Current.Buttons[Index] & DIHeld) != 0;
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
  // Reached only for a value outside the four devices.
  RangeError("device", static_cast<int>(Device));
}

bool TDDIDEX::SlotHeld(int Slot) const {
  // A slot is held if the key either set assigns to it is held.
  for (const auto& set : KeyTable) {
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
  for (int b = 0; b < ButtonCount; ++b) {
    if (SlotHeld(b)) state.Buttons[b] = DIHeld;
  }
  // A diagonal slot counts on both axes: holding the up-left key gives both up and left.
  const bool up = SlotHeld(SlotUp) || SlotHeld(SlotUpLeft) || SlotHeld(SlotUpRight);
  const bool down = SlotHeld(SlotDown) || SlotHeld(SlotDownLeft) || SlotHeld(SlotDownRight);
  const bool left = SlotHeld(SlotLeft) || SlotHeld(SlotUpLeft) || SlotHeld(SlotDownLeft);
  const bool right = SlotHeld(SlotRight) || SlotHeld(SlotUpRight) || SlotHeld(SlotDownRight);
  state.X = DIDirection(left, right);
  state.Y = DIDirection(up, down);
  return state;
}

TDIJoyState TDDIDEX::ReadMouse() {
  TDIJoyState state;
  if (Focused) {
    state.X = MouseMotionX;
    state.Y = MouseMotionY;
    state.Z = MouseWheel;
    for (size_t b = 0; b < MouseButtons.size(); ++b) {
      if (MouseButtons[b].Read()) state.Buttons[b] = DIHeld;
    }
    AddPadAim(state);
  }
  // Relative motion: each reading reports what came since the previous one.
  MouseMotionX = MouseMotionY = MouseWheel = 0;
  return state;
}

void TDDIDEX::AddPadAim(TDIJoyState& Mouse) {
  // Only the first joystick aims; with none attached, the mouse reading is the mouse's alone.
  if (Joysticks.empty()) return;
  std::optional<TVector2> pointed;
  const TDIJoyState aim = Joysticks.front()->ReadAim(PadAim, pointed);
  // Pointing replaces the mouse's motion with the way to the pointed place: pointed (40, -10) with
  // the sight at (30, 0) gives X = 10, Y = -10.
  if (pointed && Sight) {
    Mouse.X = static_cast<int32_t>(std::lround(pointed->X - Sight->X));
    Mouse.Y = static_cast<int32_t>(std::lround(pointed->Y - Sight->Y));
  } else {
    // Motion adds up, as two mice on one pointer would.
    Mouse.X += aim.X;
    Mouse.Y += aim.Y;
  }
  // Aim buttons are ORed in, so the pad's trigger and the left mouse button both read as button 0.
  for (size_t b = 0; b < Mouse.Buttons.size(); ++b) Mouse.Buttons[b] |= aim.Buttons[b];
}

TDIJoyState TDDIDEX::ReadJoystick(int Index) {
  // The game reads nothing while it is in the background, pads included.
  if (!Focused || Index >= JoystickCount()) return {};
  return Joysticks[Index]->Read();
}

}  // namespace platform
