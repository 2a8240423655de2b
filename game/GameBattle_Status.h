#pragma once

#include <cstdint>

#include "engine/SXSceneEx.h"
#include "engine/Utility.h"
#include "game/GameBattleDefinitions.h"

namespace game {

// The gauges window at the bottom left: shield, both energy banks, the spare
// armour; it only reads the fighter.
class TStatus : public TBattleObject {
 public:
  explicit TStatus(TGameBattle& ABattle);
  ~TStatus() override;

  void Start() override;
  void Move() override;
  void Draw() override;

  engine::TDGTexNameList Cells;
  TVector2 Position{0, 0};  // screen position of the window's top-left corner
  engine::TTurnCounter Pulse{28};

 private:
  void DrawEnergy(int32_t Bank, uint32_t Color);
  // A cell at Offset from the window's corner; bars are scaled along X only.
  void DrawAt(const char* Cell, TVector2 Offset, uint32_t Color, float ScaleX, uint8_t Filter);
};

}  // namespace game
