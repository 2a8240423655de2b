#include "game/GameBattle_BG.h"

#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "platform/Random.h"

namespace game {

TBG::TBG(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  engine::TDGTextureEx* texture = LoadBattleTexture(TextureList, "image/star.bmp");
  for (int32_t i = 0; i < 4; ++i)
    Cells.AddCell("Star", i, texture, {16 * i, 0, 16 * i + 16, 16}, {8, 8});
  // Scattered once; every battle reuses the field.
  for (int i = 0; i < StarCount; ++i) {
    Stars[i].X = static_cast<float>(platform::Random(980) - 490);
    Stars[i].Y = static_cast<float>(platform::Random(740) - 370);
    StarKinds[i] = platform::Random(4);
  }
}

TBG::~TBG() {
  ReleaseCellTexture(TextureList, Cells, "Star", 0);
}

void TBG::Start() {
  Clock.Count = 25000;
}

void TBG::Move() {
  // TODO(battle): star field
}

void TBG::Draw() {
  // TODO(battle): star field
}

}  // namespace game
