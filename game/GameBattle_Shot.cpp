#include "game/GameBattle_Shot.h"

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Fighter.h"

namespace game {

TShot::TShot(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  AddWholeCell(Cells, "NormalShot", 0, LoadBattleTexture(TextureList, "image/shot.bmp"), {12, 1});
  AddWholeCell(Cells, "PowerShot", 0, LoadBattleTexture(TextureList, "image/ball.bmp"), {16, 16});
  AddWholeCell(Cells, "Blaster", 0, LoadBattleTexture(TextureList, "image/blaster.bmp"), {0, 32});
  for (const char* file : {"sound/hit0.wav", "sound/hit1.wav", "sound/hit2.wav"}) {
    Sounds.push_back(WaveDataList.LoadSound(file, ""));
  }
}

TShot::~TShot() {
  ReleaseCellTexture(TextureList, Cells, "Blaster", 0);
  ReleaseCellTexture(TextureList, Cells, "PowerShot", 0);
  ReleaseCellTexture(TextureList, Cells, "NormalShot", 0);
  NormalShots.clear();
  PowerShots.clear();
  Blasters.clear();
}

void TShot::Start() {
  NormalShots.clear();
  PowerShots.clear();
  Blasters.clear();
}

void TShot::Move() {
  MoveObjects(NormalShots);
  MoveObjects(PowerShots);
  MoveObjects(Blasters);
}

void TShot::Draw() {
  DrawObjects(NormalShots);
  DrawObjects(PowerShots);
  DrawObjects(Blasters);
}

void TShot::AddNormalShot(TVector2 Position, uint32_t Color, float Angle, float Speed,
                          int32_t Power) {
  NormalShots.push_back(std::make_unique<TNormalShot>(*this, Position, Color, Angle, Speed, Power));
}

void TShot::AddPowerShot(TVector2 Position, uint32_t Color, float Angle, float Speed, bool Homing,
                         long double TurnRate, int32_t Power) {
  PowerShots.push_back(
      std::make_unique<TPowerShot>(*this, Position, Color, Angle, Speed, Homing, TurnRate, Power));
}

TBlaster* TShot::AddBlaster(TVector2 Position, uint32_t Color, float Angle, float Width,
                            int32_t Power, bool& AliveFlag) {
  Blasters.push_back(
      std::make_unique<TBlaster>(*this, Position, Color, Angle, Width, Power, AliveFlag));
  return Blasters.back().get();
}

TNormalShot::TNormalShot(TShot& AOwner, TVector2 APosition, uint32_t AColor, long double AAngle,
                         long double ASpeed, int32_t APower)
    : TShotObject(APosition, AAngle, APower, AColor), Owner(AOwner), Speed(ASpeed) {}

void TNormalShot::Move() {
  // TODO(battle): shots
}

void TNormalShot::Draw() {
  // TODO(battle): shots
}

void TNormalShot::Hit() {
  // TODO(battle): shots
}

void TNormalShot::Cancel() {
  // TODO(battle): shots
}

TPowerShot::TPowerShot(TShot& AOwner, TVector2 APosition, uint32_t AColor, long double AAngle,
                       long double ASpeed, bool AHoming, long double ATurnRate, int32_t APower)
    : TShotObject(APosition, AAngle, APower, AColor),
      Owner(AOwner),
      Speed(ASpeed),
      Homing(AHoming),
      TurnRate(ATurnRate) {}

void TPowerShot::Move() {
  // TODO(battle): shots
}

void TPowerShot::Draw() {
  // TODO(battle): shots
}

void TPowerShot::Hit() {
  // TODO(battle): shots
}

void TPowerShot::Cancel() {
  // TODO(battle): shots
}

TBlaster::TBlaster(TShot& AOwner, TVector2 APosition, uint32_t AColor, long double AAngle,
                   long double AWidth, int32_t APower, bool& AAliveFlag)
    : TShotObject(APosition, AAngle, APower, AColor & 0x00FFFFFF),
      Owner(AOwner),
      AliveFlag(AAliveFlag),
      Width(AWidth) {
  AliveFlag = true;
}

TBlaster::~TBlaster() {
  AliveFlag = false;
}

void TBlaster::Move() {
  // TODO(battle): shots
}

void TBlaster::Draw() {
  // TODO(battle): shots
}

void TBlaster::Hit() {
  // TODO(battle): shots
}

void TBlaster::Cancel() {
  // TODO(battle): shots
}

void TBlaster::Release() {
  // TODO(battle): shots
}

}  // namespace game
