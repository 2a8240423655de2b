#include "game/GameBattle_Fighter.h"

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"

namespace game {

namespace {

constexpr const char* SoundFiles[] = {
    "sound/recover0.wav", "sound/recover1.wav", "sound/change.wav",   "sound/shield.wav",
    "sound/fbomb0.wav",   "sound/fbomb1.wav",   "sound/fnshot.wav",   "sound/barrier0.wav",
    "sound/barrier1.wav", "sound/Blaster0.wav", "sound/Blaster1.wav", "sound/Blaster2.wav"};

}  // namespace

TFighter::TFighter(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  AddWholeCell(Cells, "Fighter", 0, LoadBattleTexture(TextureList, "image/fighter.bmp"), {10, 19});
  AddWholeCell(Cells, "Ring", 0, LoadBattleTexture(TextureList, "image/ring1.bmp"), {32, 32});
  AddWholeCell(Cells, "ShotLight", 0, LoadBattleTexture(TextureList, "image/shotlight.bmp"),
               {2, 8});
  AddWholeCell(Cells, "Ball", 0, LoadBattleTexture(TextureList, "image/ball.bmp"), {16, 16});
  for (const char* file : SoundFiles) Sounds.push_back(WaveDataList.LoadSound(file, ""));
}

TFighter::~TFighter() {
  ReleaseCellTexture(TextureList, Cells, "Ball", 0);
  ReleaseCellTexture(TextureList, Cells, "ShotLight", 0);
  ReleaseCellTexture(TextureList, Cells, "Ring", 0);
  ReleaseCellTexture(TextureList, Cells, "Fighter", 0);
}

void TFighter::Start() {
  // TODO(battle): fighter
}

void TFighter::Move() {
  // TODO(battle): fighter
}

void TFighter::Draw() {
  // TODO(battle): fighter
}

void TFighter::Damage(int32_t Amount) {
  // TODO(battle): fighter
  static_cast<void>(Amount);
}

void TFighter::UpdateRecovery() {
  // TODO(battle): fighter
}

void TFighter::UpdateMovement() {
  // TODO(battle): fighter
}

void TFighter::UpdateWeapons() {
  // TODO(battle): fighter
}

}  // namespace game
