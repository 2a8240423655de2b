/*
 * Gives each mode references to the game main's shared engine services, and resets a mode's
 * request and sound channels whenever it is entered.
 */
#include "game/GameMainDefinitions.h"

#include "engine/DDSDWaveDataList.h"
#include "game/GameMain.h"

namespace game {

TGameMainObject::TGameMainObject(TGameMain& AGameMain)
    : GameMain(AGameMain),
      KbgmPlayer(AGameMain.KbgmPlayer),
      JoyControl(*AGameMain.JoyControl),
      TextureList(*AGameMain.TextureList),
      WaveDataList(*AGameMain.WaveDataList),
      Scene(*AGameMain.Scene),
      PrintString(*AGameMain.PrintString) {}

void TGameMainObject::SetNextMode(uint8_t Value) {
  NextMode = Value;
}

void TGameMainObject::Start() {
  // Without this reset, a mode re-entered with its old request would be switched away again at the
  // end of its first frame.
  NextMode = ModeStay;
  WaveDataList.BindChannels();
}

}  // namespace game
