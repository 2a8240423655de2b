#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/input/DDIDEX.h"

namespace engine {

// One abstract pad: six buttons and a digital direction.
struct TPadState {
  std::array<bool, 6> Buttons{};
  int32_t X = 0;  // -1 left, 0 centre, +1 right
  int32_t Y = 0;  // -1 up, 0 centre, +1 down
};

// What the three entries of TQDJoyControl::Settings have in common.
class TInputSetting {
 public:
  virtual ~TInputSetting() = default;
  virtual void Reset() = 0;
};

// Writes the keys of the pads into the input component's key-assignment
// table; keeps no table of its own.
class TKeyboardSetting : public TInputSetting {
 public:
  explicit TKeyboardSetting(platform::TDDIDEX& ADDIDEX);

  // The default table: Z and X on buttons 0 and 1 and the cursor keys in set
  // 0, the numeric pad's eight directions in set 1.
  void Reset() override;

  // KeySet 0..1, Slot 0..39 (anything else ends the program); KeyCode is a
  // DirectInput key code, 0 for none.
  void AssignKey(int KeySet, int Slot, int32_t KeyCode);

  platform::TDDIDEX& DDIDEX;
};

// Which pad button each button of a device sets.
class TJoyPadSetting : public TInputSetting {
 public:
  explicit TJoyPadSetting(platform::TDDIDEX& ADDIDEX);

  // ButtonMap[j] := j.
  void Reset() override;

  platform::TDDIDEX& DDIDEX;
  // Device button j sets pad button ButtonMap[j]; -1 leaves it unused. Every
  // entry must be -1..5; another value ends the program at the next Update.
  std::array<int32_t, 6> ButtonMap{};
};

// Keyboard, joysticks and mouse as the game reads them: two pads, the mouse
// buttons and the mouse motion, refreshed once per frame.
class TQDJoyControl {
 public:
  static constexpr int PadCount = 2;

  explicit TQDJoyControl(platform::TDDIDEX& ADDIDEX);
  ~TQDJoyControl();
  TQDJoyControl(const TQDJoyControl&) = delete;
  TQDJoyControl& operator=(const TQDJoyControl&) = delete;

  // Refreshes both pads: pad 1 from the keyboard (merged with the first
  // joystick when MergeKeyboard), pad 2 from the second joystick (the first
  // when not merging).
  void Update();
  // Refreshes the mouse fields.
  void UpdateMouse();

  // Index 1 or 2; anything else ends the program.
  TPadState GetPad(int Index) const;

  // Settings[0], and Settings[Pad] for pad 1 or 2.
  TKeyboardSetting& KeyboardSetting();
  TJoyPadSetting& JoyPadSetting(int Pad);

  std::array<TPadState, PadCount + 1> Pads{};  // [1] and [2]; [0] unused
  bool MouseLeft = false;
  bool MouseRight = false;
  int32_t MouseX = 0;  // motion since the previous reading, to the right
  int32_t MouseY = 0;  // downward
  platform::TDDIDEX& DDIDEX;
  bool MergeKeyboard = false;
  // [0] the keyboard setting, [1] and [2] the pads' button maps.
  std::array<std::unique_ptr<TInputSetting>, 3> Settings;

 private:
  void ReadPadDevices(int Pad);
  void UpdatePad(int Pad);
};

}  // namespace engine
