#pragma once

#include <cstdint>

#include "game/GameMainDefinitions.h"

namespace game {

// The title screen, mode 1: the game opens on it and every battle returns to it.
class TGameTitle : public TGameMainObject {
 public:
  explicit TGameTitle(TGameMain& AGameMain);

  void SetNextMode(uint8_t Value) override;
  void Start() override;
  void Frame() override;
  // The menu item under the cursor; the battle reads it as its game type.
  uint8_t SelectedItem() const { return static_cast<uint8_t>(Cursor); }

  int32_t Cursor = 0;
};

}  // namespace game
