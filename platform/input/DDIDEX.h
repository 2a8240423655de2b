#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/DDIDEX_KeyCodes.h"
#include "platform/input/DDIDEX_PadAim.h"
#include "platform/input/DIJoyState.h"
#include "platform/input/PressLatch.h"

union SDL_Event;

namespace platform {

class TDIJoystick;

// Keyboard, mouse and joysticks, fed from SDL events into tables of our own
// (injected events count like real ones), read into one joystick-style state.
//
// Keys and buttons (and a joystick's hat, a gamepad's direction pad and
// triggers) read as states, but a press is never lost: one pressed since the
// previous reading of its device reads held in this reading even when it was
// released again before it (a tap shorter than a frame), and released in the
// next. A press that comes while the reading still says held waits one
// reading, so that a release is read between two presses.
//
// The keyboard goes through a key-assignment table: two key sets of 40 slots,
// each holding a DirectInput key code (the PC keyboard's set-1 scan code; the
// extended keys are 0x80 + code, so cursor up is 200). Slots 0 to 31 are
// buttons, 32 to 39 are up, down, left, right, up-left, up-right, down-left,
// down-right.
class TDDIDEX {
 public:
  static constexpr int KeySetCount = 2;
  static constexpr int SlotCount = 40;
  static constexpr int ButtonCount = DIButtonCount;
  static constexpr int32_t AxisMax = DIAxisMax;
  static constexpr int32_t DeadZone = DIDeadZone;

  // When the joysticks are started: at once, or only when OpenJoysticks asks
  // (the game asks once its first picture is on screen: starting them takes
  // about as long as drawing that picture).
  enum class TOpening { AtOnce, WhenAsked };

  // SDL itself must be initialised.
  explicit TDDIDEX(TOpening Opening = TOpening::AtOnce);
  ~TDDIDEX();
  TDDIDEX(const TDDIDEX&) = delete;
  TDDIDEX& operator=(const TDDIDEX&) = delete;

  // Starts SDL's joystick and game controller subsystems and opens the
  // devices already attached; later calls do nothing.
  void OpenJoysticks();

  // Every event the application takes off the queue: keys, mouse, window
  // focus, joysticks coming and going.
  void HandleEvent(const SDL_Event& Event);

  // Devices are read only while the game's window has the focus; a new
  // window counts as focused until the window system says otherwise.
  void SetFocus(bool Focused);
  bool HasFocus() const { return Focused; }

  // The key-assignment table; a set outside 0..1 or a slot outside 0..39 ends
  // the program (a programming error). Codes outside 1..255 never read held.
  void SetKey(int KeySet, int Slot, int32_t KeyCode);
  int32_t Key(int KeySet, int Slot) const;

  // The first device replaces the state; Merge ORs a further one into it bit
  // by bit (so when two devices disagree on an axis, left or up wins).
  void Read(TDIDevice Device);
  void Merge(TDIDevice Device);

  const TDIJoyState& State() const { return Current; }
  bool Button(int Index) const;  // Index 0..31
  int32_t AxisX() const { return Current.X; }
  int32_t AxisY() const { return Current.Y; }
  int AxisSignX() const { return Sign(Current.X); }
  int AxisSignY() const { return Sign(Current.Y); }

  // Joysticks and gamepads attached, in the order they came: the first two
  // are the game's first and second joystick.
  int JoystickCount() const { return static_cast<int>(Joysticks.size()); }

  // When the first joystick is a game controller, the mouse reading includes
  // what it does in place of the mouse: its right stick moves the sight, and
  // its triggers and south and east buttons are the mouse buttons. Whoever
  // reads the mouse cannot tell them apart, so a recording of the mouse is a
  // recording of the pad too. As a cursor (the setting's mode) the stick
  // moves as the mouse does, as fast as the setting says. Pointing, it puts
  // the sight where it points: the motion is the way from where the sight is,
  // as SetSight last said, to there, and the stick, held, decides it over the
  // mouse; let go, it adds nothing and the mouse moves the sight again.
  void SetPadAim(const TDIPadAimSetting& Setting) { PadAim = Setting; }
  const TDIPadAimSetting& PadAimSetting() const { return PadAim; }
  // Where the sight is, relative to the ship, before the next reading of the
  // mouse; none while nothing moves a sight, and a stick that points is not
  // read as motion.
  void SetSight(std::optional<TVector2> Position) { Sight = Position; }

  // The SDL scancode of a DirectInput key code (0 when the code names no key
  // of a 105-key keyboard or the Japanese keys), and the way back.
  static int ScancodeOfKeyCode(int32_t KeyCode) { return ScancodeOfDIKeyCode(KeyCode); }
  static int32_t KeyCodeOfScancode(int Scancode) { return DIKeyCodeOfScancode(Scancode); }

 private:
  static int Sign(int32_t Value) { return (Value > 0) - (Value < 0); }

  TDIJoyState ReadDevice(TDIDevice Device);
  TDIJoyState ReadKeyboard();
  TDIJoyState ReadMouse();
  void AddPadAim(TDIJoyState& Mouse);
  TDIJoyState ReadJoystick(int Index);
  bool SlotHeld(int Slot) const;

  void HandleKey(int Scancode, bool Down);
  void HandleMouseButton(int SdlButton, bool Down);
  void HandleJoystickEvent(int32_t InstanceId, const SDL_Event& Event);
  void AttachJoystick(int DeviceIndex);
  void DetachJoystick(int32_t InstanceId);
  TDIJoystick* FindJoystick(int32_t InstanceId);
  void ClearKeyboardAndMouse();
  void FollowHeldMouseButtons();
  void ClearJoystickPresses();

  bool JoysticksOpen = false;
  bool Focused = true;
  std::array<std::array<int32_t, SlotCount>, KeySetCount> KeyTable{};
  std::array<TPressLatch, 256> Keys{};  // by DirectInput key code
  std::array<bool, 256> KeysRead{};     // what the last reading gave
  // Left, right, middle, the first side button.
  static constexpr size_t MouseButtonCount = 4;
  std::array<TPressLatch, MouseButtonCount> MouseButtons{};
  int32_t MouseMotionX = 0;
  int32_t MouseMotionY = 0;
  int32_t MouseWheel = 0;
  std::vector<std::unique_ptr<TDIJoystick>> Joysticks;
  TDIPadAimSetting PadAim;
  std::optional<TVector2> Sight;
  TDIJoyState Current;
};

}  // namespace platform
