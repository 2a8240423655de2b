#pragma once

#include <cstdint>

#include "engine/SXSceneEx.h"
#include "engine/Utility.h"
#include "game/GameBattleDefinitions.h"

namespace game {

// The sight the mouse moves around the fighter, the area line around the
// fighter and the bracket in front of its nose.
class TSight : public TBattleObject {
 public:
  explicit TSight(TGameBattle& ABattle);
  ~TSight() override;

  void Start() override;
  void Move() override;
  void Draw() override;

  engine::TDGTexNameList Cells;
  engine::TTurnCounter Pulse{32};
  TVector2 Position{0, 0};  // relative to the fighter, which is the world origin

 private:
  void DrawBracket(uint32_t Color);
  TVector2 ToScreen(TVector2 World) const;
};

}  // namespace game
