#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SXSceneEx.h"
#include "engine/Utility.h"
#include "game/GameBattleDefinitions.h"
#include "platform/system/Extended.h"

namespace engine {
class TDDSDWaveDataEx;
}

namespace game {

class TEnemy0;
class TEnemy1;
class TEnemy2;

// Every enemy ship of the battle, one list per kind.
class TEnemy : public TBattleObject {
 public:
  explicit TEnemy(TGameBattle& ABattle);
  ~TEnemy() override;

  void Start() override;
  void Move() override;
  void Draw() override;

  // Kind 0, 1 or 2; any other kind adds nothing.
  void AddEnemy(int32_t Kind, TVector2 Position, platform::Extended Heading);
  // Enemies held in the three lists, destroyed ones included until the next Move.
  int32_t Count() const;

  engine::TDGTexNameList Cells;
  std::vector<engine::TDDSDWaveDataEx*> Sounds;  // the bank's, by index
  std::vector<std::unique_ptr<TEnemy0>> Enemies0;
  std::vector<std::unique_ptr<TEnemy1>> Enemies1;
  std::vector<std::unique_ptr<TEnemy2>> Enemies2;
};

// A fast fighter that closes in and sprays bolts while it points at the player.
class TEnemy0 : public TEnemyObject {
 public:
  TEnemy0(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading);

  void Move() override;
  void Draw() override;
  void Damage(int32_t Amount) override;

  engine::TCounter SpeedCycle{800};
  engine::TReduceCounter FireTimer;
  platform::Extended Speed = 0.0L;
  int32_t LockTime = 0;

 private:
  // Bolts every fourth frame while it points at the fighter from close enough.
  void ControlFire(platform::Extended Bearing);
};

// A gunship that dashes in, drifts, charges and fires one power shot.
class TEnemy1 : public TEnemyObject {
 public:
  TEnemy1(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading);

  void Move() override;
  void Draw() override;
  void Damage(int32_t Amount) override;

  // 0 deciding, 1..100 drifting, 1000..1079 charging, 1080 firing, 1081..1300 resting.
  int32_t Phase = 0;
  TVector2 Drift{0, 0};

 private:
  void Decide(platform::Extended Bearing);
  void Charge();
  void FirePowerShot();
  TVector2 GunPosition() const;
};

// A large cruiser that fires twin bolts and trails exhaust.
class TEnemy2 : public TEnemyObject {
 public:
  TEnemy2(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading);

  void Move() override;
  void Draw() override;
  void Damage(int32_t Amount) override;

  engine::TCounter SpeedCycle{800};
  engine::TReduceCounter FireTimer;
  platform::Extended Speed = 0.0L;
  int32_t LockTime = 0;

 private:
  void AddExhaust();
  // Mirrored pairs every third frame while the fighter is ahead and near.
  void ControlFire(platform::Extended Bearing);
  void FireBolt(platform::Extended Spread);
};

}  // namespace game
