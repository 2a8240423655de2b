#include "game/GameBattle_Status.h"

#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Fighter.h"

namespace game {

TStatus::TStatus(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  engine::TDGTextureEx* texture = LoadBattleTexture(TextureList, "image/status.bmp");
  Cells.AddCell("Window", 0, texture, {0, 0, 107, 46}, {0, 0});
  Cells.AddCell("Shield", 0, texture, {0, 48, 100, 54}, {0, 0});
  Cells.AddCell("Energy", 0, texture, {0, 56, 50, 60}, {0, 0});
  Cells.AddCell("Armor", 0, texture, {112, 48, 120, 56}, {0, 0});
  Cells.AddCell("ErrMsg", 0, texture, {60, 56, 84, 60}, {0, 0});
}

TStatus::~TStatus() {
  ReleaseCellTexture(TextureList, Cells, "Window", 0);
}

void TStatus::Start() {
  Position = {20, 420};
  Pulse.Reset();
}

void TStatus::Move() {
  // TODO(battle): status window
}

void TStatus::Draw() {
  // TODO(battle): status window
}

}  // namespace game
