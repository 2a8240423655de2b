#pragma once

#include <array>
#include <cstdint>

#include "engine/SXSceneEx.h"
#include "engine/Utility.h"
#include "game/GameBattleDefinitions.h"

namespace game {

// The star field behind the battle: two layers streaming one way, the
// direction turning slowly through a full circle.
class TBG : public TBattleObject {
 public:
  static constexpr int StarCount = 128;
  static constexpr int32_t StarCellCount = 4;  // kinds of star

  explicit TBG(TGameBattle& ABattle);
  ~TBG() override;

  void Start() override;
  void Move() override;
  void Draw() override;

  engine::TDGTexNameList Cells;
  std::array<TVector2, StarCount> Stars{};     // X in [-490, 490), Y in [-370, 370)
  std::array<int32_t, StarCount> StarKinds{};  // cell number, below StarCellCount
  engine::TCounter Clock{100000};              // turns the stream
};

}  // namespace game
