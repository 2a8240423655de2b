#pragma once

#include <cstdint>

#include "game/GameMainDefinitions.h"

namespace game {

// The battle, mode 2.
class TGameBattle : public TGameMainObject {
 public:
  explicit TGameBattle(TGameMain& AGameMain);

  void Start() override;
  void Frame() override;

  uint8_t GameType = 0;
  bool ShotOnly = false;
};

}  // namespace game
