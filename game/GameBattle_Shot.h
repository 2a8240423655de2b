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

class TNormalShot;
class TPowerShot;
class TBlaster;

// The shots of one side: the battle has one manager for the player's shots
// and one for the enemies'.
class TShot : public TBattleObject {
 public:
  explicit TShot(TGameBattle& ABattle);
  ~TShot() override;

  void Start() override;
  void Move() override;
  void Draw() override;

  void AddNormalShot(TVector2 Position, uint32_t Color, float Angle, float Speed, int32_t Power);
  void AddPowerShot(TVector2 Position, uint32_t Color, float Angle, float Speed, bool Homing,
                    platform::Extended TurnRate, int32_t Power);
  // AliveFlag stays true while the beam exists; the fighter waits on it.
  TBlaster* AddBlaster(TVector2 Position, uint32_t Color, float Angle, float Width, int32_t Power,
                       bool& AliveFlag);

  engine::TDGTexNameList Cells;
  std::vector<engine::TDDSDWaveDataEx*> Sounds;  // the bank's, by index
  std::vector<std::unique_ptr<TNormalShot>> NormalShots;
  std::vector<std::unique_ptr<TPowerShot>> PowerShots;
  std::vector<std::unique_ptr<TBlaster>> Blasters;
};

// A fast straight bolt.
class TNormalShot : public TShotObject {
 public:
  TNormalShot(TShot& AOwner, TVector2 APosition, uint32_t AColor, platform::Extended AAngle,
              platform::Extended ASpeed, int32_t APower);

  void Move() override;
  void Draw() override;
  void Hit() override;
  void Cancel() override;

  TShot& Owner;
  platform::Extended Speed;

 private:
  // A bolt flies straight: its step along Angle is turned once, and again
  // only if Angle or Speed change.
  TVector2 Step;
  platform::Extended StepAngle;
  platform::Extended StepSpeed;
};

// A big ball that bursts into a blast when it strikes.
class TPowerShot : public TShotObject {
 public:
  TPowerShot(TShot& AOwner, TVector2 APosition, uint32_t AColor, platform::Extended AAngle,
             platform::Extended ASpeed, bool AHoming, platform::Extended ATurnRate, int32_t APower);

  void Move() override;
  void Draw() override;
  void Hit() override;
  void Cancel() override;

  TShot& Owner;
  platform::Extended Speed;
  bool Homing;
  platform::Extended TurnRate;
  int32_t BlastStage = 0;  // 0 flying, 1 struck this frame, 2 blasting

 private:
  void TurnToFighter();
};

// The fighter's beam, steered by the fighter every frame while it fires.
class TBlaster : public TShotObject {
 public:
  TBlaster(TShot& AOwner, TVector2 APosition, uint32_t AColor, platform::Extended AAngle,
           platform::Extended AWidth, int32_t APower, bool& AAliveFlag);
  // Clears the fighter's flag: it may fire again.
  ~TBlaster() override;

  void Move() override;
  void Draw() override;
  void Hit() override;
  void Cancel() override;
  // Stops firing and fades out.
  void Release();

  TShot& Owner;
  bool& AliveFlag;
  int32_t FadeCount = 0;  // 0 and 1 in turn while active, 1..16 after release
  engine::TCounter HitSoundTimer{8};
  platform::Extended Width;
  bool Active = true;

 private:
  // A spark near the axis, Step hundred pixels out from the fighter.
  void Spark(int32_t Step);
};

}  // namespace game
