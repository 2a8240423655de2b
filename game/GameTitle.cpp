#include "game/GameTitle.h"

#include "platform/KbgmPlayer.h"

namespace game {

TGameTitle::TGameTitle(TGameMain& AGameMain) : TGameMainObject(AGameMain) {}

void TGameTitle::SetNextMode(uint8_t Value) {
  TGameMainObject::SetNextMode(Value);
  KbgmPlayer.Stop(0);
}

void TGameTitle::Start() {
  TGameMainObject::Start();
}

void TGameTitle::Frame() {}

}  // namespace game
