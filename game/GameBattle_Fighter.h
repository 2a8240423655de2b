#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/SXSceneEx.h"
#include "game/GameBattleDefinitions.h"
#include "platform/system/Extended.h"

namespace engine {
class TDDSDWaveDataEx;
}

namespace game {

class TBlaster;

// The player's ship. It stays at the world origin: the world moves by its
// velocity instead. It turns toward the sight, recharges its shield and its
// two energy banks, fires bolts, the blaster beam and the barrier, and takes
// the enemies' hits.
class TFighter : public TBattleObject {
 public:
  explicit TFighter(TGameBattle& ABattle);
  ~TFighter() override;

  void Start() override;
  void Move() override;
  void Draw() override;
  // A hit of Amount points; the collision pass calls it.
  void Damage(int32_t Amount);

  struct TDirection {
    int32_t X, Y;
  };

  engine::TDGTexNameList Cells;
  std::vector<engine::TDDSDWaveDataEx*> Sounds;  // the bank's, by index
  TDirection LastDirection{0, 0};
  int32_t Phase = 0;  // frames in the current weapon state
  bool ChangeLatch = false;
  int32_t FireCooldown = 0;     // double-press window
  bool BlasterAlive = false;    // written by the beam while it exists
  TBlaster* Blaster = nullptr;  // the beam of this blaster state; the shot manager owns it
  TVector2 Velocity{0, 0};
  platform::Extended Heading = 0.0L;
  uint8_t WeaponState = 0;  // 0 idle, 1 normal fire, 2 blaster, 3 barrier
  int32_t Shield = 0;
  int32_t ShieldDelay = 0;
  int32_t Armor = 0;
  std::array<int32_t, 2> Energy{};
  int32_t ActiveBank = 0;
  int32_t Invulnerability = 0;
  int32_t IdleFrames = 0;
  bool Destroyed = false;

 private:
  void UpdateRecovery();
  void UpdateMovement();
  void UpdateWeapons();

  void MakeThrustRing();
  void UpdateBankChange(bool Near);
  void UpdateIdle(bool Near);
  void UpdateNormalFire();
  void UpdateBlaster();
  void UpdateBarrier(bool Near);
  // Takes Amount from the active bank; false when it ran dry (the bank is then 0).
  bool Spend(int32_t Amount);
  void ReleaseBlaster();
  void Explode();

  void DrawFireLights();
  void DrawCharge();
  void DrawBarrier();
  // Where a point of the world appears on the screen.
  TVector2 ToScreen(TVector2 World) const;
};

}  // namespace game
