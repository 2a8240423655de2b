#include "game/GameBattle_Enemy.h"

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"

namespace game {

namespace {

constexpr const char* SoundFiles[] = {"sound/eshot0.wav", "sound/charge.wav", "sound/eshot1.wav",
                                      "sound/eshot2.wav", "sound/ebomb0.wav", "sound/ebomb1.wav",
                                      "sound/ebomb2.wav"};

}  // namespace

TEnemy::TEnemy(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  AddWholeCell(Cells, "Enemy", 0, LoadBattleTexture(TextureList, "image/enemy0.bmp"), {11, 17.5f});
  AddWholeCell(Cells, "Enemy", 1, LoadBattleTexture(TextureList, "image/enemy1.bmp"), {10, 20.5f});
  AddWholeCell(Cells, "Enemy", 2, LoadBattleTexture(TextureList, "image/enemy2.bmp"), {26, 22.5f});
  AddWholeCell(Cells, "Enemy", 3, LoadBattleTexture(TextureList, "image/enemy3.bmp"), {14, 14});
  AddWholeCell(Cells, "Radar", 0, LoadBattleTexture(TextureList, "image/radar.bmp"), {32, 8});
  AddWholeCell(Cells, "Ball", 0, LoadBattleTexture(TextureList, "image/ball.bmp"), {16, 16});
  for (const char* file : SoundFiles) Sounds.push_back(WaveDataList.LoadSound(file, ""));
}

TEnemy::~TEnemy() {
  ReleaseCellTexture(TextureList, Cells, "Ball", 0);
  ReleaseCellTexture(TextureList, Cells, "Radar", 0);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 3);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 2);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 1);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 0);
  Enemies0.clear();
  Enemies1.clear();
  Enemies2.clear();
}

void TEnemy::Start() {
  Enemies0.clear();
  Enemies1.clear();
  Enemies2.clear();
}

void TEnemy::Move() {
  MoveObjects(Enemies0);
  MoveObjects(Enemies1);
  MoveObjects(Enemies2);
}

void TEnemy::Draw() {
  DrawObjects(Enemies0);
  DrawObjects(Enemies1);
  DrawObjects(Enemies2);
}

void TEnemy::AddEnemy(int32_t Kind, TVector2 Position, long double Heading) {
  switch (Kind) {
    case 0:
      Enemies0.push_back(std::make_unique<TEnemy0>(*this, Position, Heading));
      break;
    case 1:
      Enemies1.push_back(std::make_unique<TEnemy1>(*this, Position, Heading));
      break;
    case 2:
      Enemies2.push_back(std::make_unique<TEnemy2>(*this, Position, Heading));
      break;
    default:
      break;
  }
}

int32_t TEnemy::Count() const {
  return static_cast<int32_t>(Enemies0.size() + Enemies1.size() + Enemies2.size());
}

long double TEnemyObject::BearingToFighter() const {
  // TODO(battle): enemies
  return 0.0L;
}

void TEnemyObject::DrawRadar() {
  // TODO(battle): enemies
}

TEnemy0::TEnemy0(TEnemy& AOwner, TVector2 APosition, long double AHeading)
    : TEnemyObject(AOwner, APosition, AHeading, 3000) {}

void TEnemy0::Move() {
  // TODO(battle): enemies
}

void TEnemy0::Draw() {
  // TODO(battle): enemies
}

void TEnemy0::Damage(int32_t Amount) {
  // TODO(battle): enemies
  static_cast<void>(Amount);
}

TEnemy1::TEnemy1(TEnemy& AOwner, TVector2 APosition, long double AHeading)
    : TEnemyObject(AOwner, APosition, AHeading, 4000) {}

void TEnemy1::Move() {
  // TODO(battle): enemies
}

void TEnemy1::Draw() {
  // TODO(battle): enemies
}

void TEnemy1::Damage(int32_t Amount) {
  // TODO(battle): enemies
  static_cast<void>(Amount);
}

TEnemy2::TEnemy2(TEnemy& AOwner, TVector2 APosition, long double AHeading)
    : TEnemyObject(AOwner, APosition, AHeading, 20000) {}

void TEnemy2::Move() {
  // TODO(battle): enemies
}

void TEnemy2::Draw() {
  // TODO(battle): enemies
}

void TEnemy2::Damage(int32_t Amount) {
  // TODO(battle): enemies
  static_cast<void>(Amount);
}

}  // namespace game
