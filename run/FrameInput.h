#pragma once

#include <array>
#include <cstdint>

#include "engine/QDJoyControl.h"

namespace game {
class TGameMain;
}  // namespace game

namespace run {

// Everything from outside that one frame of the game depends on: both pads,
// the mouse, the function-key latches, and whether the window went inactive
// (which pauses the game) since the frame before. Given the generator's seed,
// the same inputs frame by frame play the same game.
struct TFrameInput {
  std::array<engine::TPadState, 2> Pads{};  // pad 1 and pad 2
  bool MouseLeft = false;
  bool MouseRight = false;
  int32_t MouseX = 0;  // motion since the frame before
  int32_t MouseY = 0;
  uint16_t FunctionKeys = 0;  // bit N - 1 is the latch of key FN
  bool Inactive = false;

  bool operator==(const TFrameInput& Other) const;
};

// The input as the game has just read it from its devices. Inactive is left
// false: only the pump knows it.
TFrameInput CaptureInput(const game::TGameMain& GameMain);

// Puts Input where the game reads it, in place of what the devices gave.
void ApplyInput(game::TGameMain& GameMain, const TFrameInput& Input);

}  // namespace run
