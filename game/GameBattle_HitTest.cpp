#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"

namespace game {

void TGameBattle::HitTest() {
  // TODO(battle): collision pass
}

}  // namespace game
