/*
 * Copies one frame's input between the game's joystick control and a TFrameInput, in either
 * direction, and compares two such inputs; the replay recorder captures them and the player
 * applies them.
 */
#include "run/FrameInput.h"

#include "game/GameMain.h"
#include "game/Main.h"

namespace run {

namespace {

// Keys F1 to F12 map to bits 0 to 11 of FunctionKeys: F12 sets bit 11, value 2048.
constexpr int FunctionKeyCount = 12;

// Only Buttons, X and Y count towards two pads being equal.
bool SamePad(const engine::TPadState& A, const engine::TPadState& B) {
  return A.Buttons == B.Buttons && A.X == B.X && A.Y == B.Y;
}

}  // namespace

bool TFrameInput::operator==(const TFrameInput& Other) const {
  return SamePad(Pads[0], Other.Pads[0]) && SamePad(Pads[1], Other.Pads[1]) &&
         MouseLeft == Other.MouseLeft && MouseRight == Other.MouseRight && MouseX == Other.MouseX &&
         MouseY == Other.MouseY && FunctionKeys == Other.FunctionKeys && Inactive == Other.Inactive;
}

TFrameInput CaptureInput(const game::TGameMain& GameMain) {
  const engine::TQDJoyControl& joy = *GameMain.JoyControl;
  TFrameInput input;
  // The game's pad slots 1 and 2 become Pads[0] and Pads[1]; slot 0 is neither captured nor
  // applied.
  input.Pads = {joy.Pads[1], joy.Pads[2]};
  input.MouseLeft = joy.MouseLeft;
  input.MouseRight = joy.MouseRight;
  input.MouseX = joy.MouseX;
  input.MouseY = joy.MouseY;
  for (int n = 1; n <= FunctionKeyCount; ++n) {
    if (GameMain.Form.FunctionKeys[n]) input.FunctionKeys |= static_cast<uint16_t>(1u << (n - 1));
  }
  return input;
}

void ApplyInput(game::TGameMain& GameMain, const TFrameInput& Input) {
  engine::TQDJoyControl& joy = *GameMain.JoyControl;
  joy.Pads[1] = Input.Pads[0];
  joy.Pads[2] = Input.Pads[1];
  joy.MouseLeft = Input.MouseLeft;
  joy.MouseRight = Input.MouseRight;
  joy.MouseX = Input.MouseX;
  joy.MouseY = Input.MouseY;
  for (int n = 1; n <= FunctionKeyCount; ++n) {
    // Every latch is overwritten, so a key the device latched but Input leaves clear ends up
    // cleared.
    GameMain.Form.FunctionKeys[n] = (Input.FunctionKeys >> (n - 1) & 1u) != 0;
  }
}

}  // namespace run
