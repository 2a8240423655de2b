#include "game/GameBattle.h"

#include <cstdlib>

#include "engine/QDJoyControl.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"

namespace game {

TGameBattle::TGameBattle(TGameMain& AGameMain) : TGameMainObject(AGameMain) {}

void TGameBattle::Start() {
  TGameMainObject::Start();
  GameType = GameMain.Title->SelectedItem();
  // The title starts battles from items 0 and 1 only.
  if (GameType > 1) std::abort();
  ShotOnly = JoyControl.MouseRight;
}

void TGameBattle::Frame() {}

}  // namespace game
