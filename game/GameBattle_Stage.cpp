#include "game/GameBattle.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "platform/Random.h"

namespace game {

void TGameBattle::SpawnWaves() {
  // TODO(battle): stage
}

void TGameBattle::RunStage() {
  // TODO(battle): stage
}

}  // namespace game
