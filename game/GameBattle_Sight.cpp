#include "game/GameBattle_Sight.h"

#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Fighter.h"

namespace game {

TSight::TSight(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  AddWholeCell(Cells, "AreaLine", 0, LoadBattleTexture(TextureList, "image/arealine.bmp"),
               {100, 100});
  AddWholeCell(Cells, "Sight", 0, LoadBattleTexture(TextureList, "image/sight.bmp"), {31, 31});
}

TSight::~TSight() {
  ReleaseCellTexture(TextureList, Cells, "Sight", 0);
  ReleaseCellTexture(TextureList, Cells, "AreaLine", 0);
}

void TSight::Start() {
  Position = {0, -200};
  Pulse.Reset();
}

void TSight::Move() {
  // TODO(battle): sight
}

void TSight::Draw() {
  // TODO(battle): sight
}

}  // namespace game
