/*
 * Copies one frame's input between the joystick control and a TFrameInput record, in either
 * direction, so that a frame's input can be recorded and later put back. Pads 1 and 2 map to slots
 * 0 and 1.
 */
#include "game/FrameInput.h"

#include "game/GameMain.h"
#include "game/Main.h"

namespace game {

namespace {

constexpr int FunctionKeyCount = 12;

}  // namespace

TFrameInput CaptureInput(const TGameMain& GameMain) {
  const engine::TQDJoyControl& joy = *GameMain.JoyControl;
  TFrameInput input;
  input.Pads = {joy.Pads[1], joy.Pads[2]};
  input.MouseLeft = joy.MouseLeft;
  input.MouseRight = joy.MouseRight;
  input.MouseX = joy.MouseX;
  input.MouseY = joy.MouseY;
  for (int n = 1; n <= FunctionKeyCount; ++n) {
    // Key n sets bit n - 1, so key 1 is bit 0 and key 12 is bit 11; ApplyInput unpacks the same
    // layout.
    if (GameMain.Form.FunctionKeys[n]) input.FunctionKeys |= static_cast<uint16_t>(1u << (n - 1));
  }
  return input;
}

void ApplyInput(TGameMain& GameMain, const TFrameInput& Input) {
  engine::TQDJoyControl& joy = *GameMain.JoyControl;
  joy.Pads[1] = Input.Pads[0];
  joy.Pads[2] = Input.Pads[1];
  joy.MouseLeft = Input.MouseLeft;
  joy.MouseRight = Input.MouseRight;
  joy.MouseX = Input.MouseX;
  joy.MouseY = Input.MouseY;
  for (int n = 1; n <= FunctionKeyCount; ++n) {
    GameMain.Form.FunctionKeys[n] = (Input.FunctionKeys >> (n - 1) & 1u) != 0;
  }
}

}  // namespace game
