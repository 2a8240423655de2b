/*
 * Maps keyboard, joysticks and mouse onto two abstract pads. The keyboard setting writes its
 * defaults straight into the input component's key table, while each pad's setting keeps a button
 * map. Update refreshes pad 1, then pad 2: it reads that pad's devices and copies the component's
 * buttons, through the map, and its axis signs into Pads. The constructor builds all three
 * Settings because KeyboardSetting and JoyPadSetting static_cast them without a check.
 */
#include "engine/QDJoyControl.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

using platform::TDIDevice;

// Flushes stderr so that the line is out before abort ends the program.
[[noreturn]] void RangeError(const char* What, int Value) {
  std::fprintf(stderr, "MIRSEL: input: %s %d is out of range\n", What, Value);
  std::fflush(stderr);
  std::abort();
}

// DirectInput key codes of the default table.
constexpr int32_t KeyZ = 44;
constexpr int32_t KeyX = 45;
constexpr int32_t KeyUp = 200;
constexpr int32_t KeyDown = 208;
constexpr int32_t KeyLeft = 203;
constexpr int32_t KeyRight = 205;
constexpr int32_t Pad8 = 72, Pad2 = 80, Pad4 = 75, Pad6 = 77;
constexpr int32_t Pad7 = 71, Pad9 = 73, Pad1 = 79, Pad3 = 81;

// Slots 32..35 take up, down, left and right; set 1 fills 36..39 from Pad7, Pad9, Pad1 and Pad3.
constexpr int SlotUp = 32;

}  // namespace

TKeyboardSetting::TKeyboardSetting(platform::TDDIDEX& ADDIDEX) : DDIDEX(ADDIDEX) {
  Reset();
}

// Every slot 0..15 and 32..39 of both sets is written, so a reset keeps none of the earlier
// assignments there; slots 16..31 are not touched.
void TKeyboardSetting::Reset() {
  AssignKey(0, 0, KeyZ);
  AssignKey(0, 1, KeyX);
  for (int slot = 2; slot <= 15; ++slot) AssignKey(0, slot, 0);
  const int32_t cursor[] = {KeyUp, KeyDown, KeyLeft, KeyRight};
  for (int i = 0; i < 4; ++i) AssignKey(0, SlotUp + i, cursor[i]);
  for (int slot = 36; slot <= 39; ++slot) AssignKey(0, slot, 0);
  for (int slot = 0; slot <= 15; ++slot) AssignKey(1, slot, 0);
  const int32_t numpad[] = {Pad8, Pad2, Pad4, Pad6, Pad7, Pad9, Pad1, Pad3};
  for (int i = 0; i < 8; ++i) AssignKey(1, SlotUp + i, numpad[i]);
}

void TKeyboardSetting::AssignKey(int KeySet, int Slot, int32_t KeyCode) {
  DDIDEX.SetKey(KeySet, Slot, KeyCode);
}

TJoyPadSetting::TJoyPadSetting(platform::TDDIDEX& ADDIDEX) : DDIDEX(ADDIDEX) {
  Reset();
}

void TJoyPadSetting::Reset() {
  for (int j = 0; j < static_cast<int>(ButtonMap.size()); ++j) ButtonMap[j] = j;
}

TQDJoyControl::TQDJoyControl(platform::TDDIDEX& ADDIDEX) : DDIDEX(ADDIDEX) {
  Settings[0] = std::make_unique<TKeyboardSetting>(DDIDEX);
  Settings[1] = std::make_unique<TJoyPadSetting>(DDIDEX);
  Settings[2] = std::make_unique<TJoyPadSetting>(DDIDEX);
}

TQDJoyControl::~TQDJoyControl() {
  Settings[1].reset();
  Settings[2].reset();
  Settings[0].reset();
}

TKeyboardSetting& TQDJoyControl::KeyboardSetting() {
  return static_cast<TKeyboardSetting&>(*Settings[0]);
}

TJoyPadSetting& TQDJoyControl::JoyPadSetting(int Pad) {
  if (Pad < 1 || Pad > PadCount) RangeError("pad", Pad);
  return static_cast<TJoyPadSetting&>(*Settings[Pad]);
}

void TQDJoyControl::Update() {
  // Each pad's reading replaces the component's state, so the pads do not
  // influence each other; pad 1 is done completely first.
  UpdatePad(1);
  UpdatePad(2);
}

void TQDJoyControl::ReadPadDevices(int Pad) {
  if (Pad == 1) {
    DDIDEX.Read(TDIDevice::Keyboard);
    if (MergeKeyboard) DDIDEX.Merge(TDIDevice::Joystick1);
  } else {
    DDIDEX.Read(MergeKeyboard ? TDIDevice::Joystick2 : TDIDevice::Joystick1);
  }
}

void TQDJoyControl::UpdatePad(int Pad) {
  ReadPadDevices(Pad);
  TPadState& state = Pads[Pad];
  // Cleared first: a button is set only by a mapped device button pressed in this reading. Two
  // device buttons mapped to one pad button act as an OR.
  state.Buttons.fill(false);
  const auto& map = JoyPadSetting(Pad).ButtonMap;
  for (int j = 0; j < static_cast<int>(map.size()); ++j) {
    const int32_t target = map[j];
    // Checked before the entry is used as an index: -1 skips, 0..5 index Buttons.
    if (target < -1 || target > 5) RangeError("button map entry", target);
    if (target != -1 && DDIDEX.Button(j)) state.Buttons[target] = true;
  }
  state.X = DDIDEX.AxisSignX();
  state.Y = DDIDEX.AxisSignY();
}

void TQDJoyControl::UpdateMouse() {
  DDIDEX.Read(TDIDevice::Mouse);
  MouseLeft = DDIDEX.Button(0);
  MouseRight = DDIDEX.Button(1);
  MouseX = DDIDEX.AxisX();
  MouseY = DDIDEX.AxisY();
}

TPadState TQDJoyControl::GetPad(int Index) const {
  if (Index < 1 || Index > PadCount) RangeError("pad", Index);
  // Returns a copy, so a later Update does not change what the caller holds.
  return Pads[Index];
}

}  // namespace engine
