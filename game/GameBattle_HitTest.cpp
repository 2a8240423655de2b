#include <cstdint>
#include <memory>
#include <vector>

#include "engine/QDUtility.h"
#include "engine/Utility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "platform/system/MathPack.h"

namespace game {

namespace {

// How far each kind of ship reaches out to meet a shot: bolts and the beam's
// edge add it, power shots add it to their own reach.
constexpr long double Reach0 = 20.0L;
constexpr long double Reach1 = 21.0L;
constexpr long double Reach2 = 25.0L;
constexpr long double PowerShotReach = 45.0L;  // flying
constexpr long double BlastReach = 200.0L;     // exploding

constexpr float BeamLength = 2000.0f;
constexpr float SparkSpeed = 5.0f;
constexpr long double SparkScale = 2.5L;
constexpr uint32_t SparkAlphaMask = 0x3FFFFFFF;

constexpr uint8_t BarrierState = 3;
// The barrier turns back bolts within 100 pixels and power shots within 145.
constexpr long double BarrierNormalSq = 10000.0L;
constexpr long double BarrierPowerSq = 21025.0L;
// Without it, bolts strike within 15, power shots within 60, their blast within 215.
constexpr long double FighterNormalSq = 225.0L;
constexpr long double FighterPowerSq = 3600.0L;
constexpr long double FighterBlastSq = 46225.0L;

constexpr uint32_t ReflectedBoltColor = 0xFF00FFFF;
constexpr uint32_t ReflectedPowerColor = 0xFF7FFFFF;
constexpr float ReflectedBoltSpeed = 30.0f;
constexpr float ReflectedPowerSpeed = 40.0f;

long double DistanceSq(TVector2 A, TVector2 B) {
  return engine::VectorLengthSq(platform::VectorSub(A, B));
}

// The reach of a shot against a ship, read again for every pair: a power
// shot whose Hit starts its blast meets the ships after it with the blast.
long double ShotReach(const TNormalShot&, long double ShipReach) {
  return ShipReach;
}
long double ShotReach(const TPowerShot& Shot, long double ShipReach) {
  return ShipReach + (Shot.BlastStage == 0 ? PowerShotReach : BlastReach);
}

// The float square of a shot's distance from a ship, as a quick first test:
// the float differences are the very ones the exact test squares, so it can
// be off by a few units in the last place only, and anything within this
// much over the reach goes on to the exact test.
constexpr float QuickTestSlack = 1.0f + 1.0f / 65536.0f;

float QuickBound(long double Reach) {
  return static_cast<float>(Reach * Reach) * QuickTestSlack;
}

// Where the ships of one list stand, copied into a plain array so the pass
// can run over them quickly; nothing the pass calls moves a ship.
template <typename TEnemyKind>
void CopySpots(const std::vector<std::unique_ptr<TEnemyKind>>& Enemies,
               std::vector<TVector2>& Spots, std::size_t Count) {
  while (Spots.size() < Count) Spots.push_back(Enemies[Spots.size()]->Position);
}

// One block of bolts or power shots against one kind of ship: every pair in
// list order, shots outside, the counts taken at the start. Nothing is
// skipped: a shot may strike several ships, a wreck may be struck again.
// The exact test and the calls are made on the objects themselves, pair by
// pair in list order; the copied positions only pass over the far ones.
template <typename TShotKind, typename TEnemyKind>
void ShotsAgainst(std::vector<std::unique_ptr<TShotKind>>& Shots,
                  std::vector<std::unique_ptr<TEnemyKind>>& Enemies, long double ShipReach,
                  std::vector<TVector2>& Spots) {
  Spots.clear();
  const std::size_t shotCount = Shots.size();
  for (std::size_t i = 0; i < shotCount; ++i) {
    const std::size_t enemyCount = Enemies.size();
    CopySpots(Enemies, Spots, enemyCount);
    TVector2 at = Shots[i]->Position;
    float bound = QuickBound(ShotReach(*Shots[i], ShipReach));
    for (std::size_t j = 0; j < enemyCount; ++j) {
      const float dx = at.X - Spots[j].X;
      const float dy = at.Y - Spots[j].Y;
      if (dx * dx + dy * dy >= bound) continue;
      TShotKind& shot = *Shots[i];
      TEnemyKind& enemy = *Enemies[j];
      const long double reach = ShotReach(shot, ShipReach);
      if (DistanceSq(shot.Position, enemy.Position) < reach * reach) {
        shot.Hit();
        enemy.Damage(shot.Power);
        // A power shot that struck meets the rest with its blast.
        at = shot.Position;
        bound = QuickBound(ShotReach(shot, ShipReach));
      }
    }
  }
}

// The far end of a beam.
TVector2 BeamTip(const TBlaster& Beam) {
  return platform::VectorAdd(Beam.Position, engine::VectorRotate({BeamLength, 0.0f}, Beam.Angle));
}

// The beams against one kind of ship; a struck ship throws a spark along the beam.
template <typename TEnemyKind>
void BeamsAgainst(std::vector<std::unique_ptr<TBlaster>>& Beams,
                  std::vector<std::unique_ptr<TEnemyKind>>& Enemies, long double ShipReach,
                  TEffect& Effect) {
  const std::size_t beamCount = Beams.size();
  for (std::size_t i = 0; i < beamCount; ++i) {
    if (!Beams[i]->Active) continue;
    TVector2 tip = BeamTip(*Beams[i]);
    const std::size_t enemyCount = Enemies.size();
    for (std::size_t j = 0; j < enemyCount; ++j) {
      TBlaster& beam = *Beams[i];
      TEnemyKind& enemy = *Enemies[j];
      const long double dist = engine::DistanceToSegment(beam.Position, tip, enemy.Position);
      if (dist < beam.Width / 2.0L + ShipReach) {
        beam.Hit();
        enemy.Damage(beam.Power);
        Effect.AddBall(enemy.Position, engine::VectorRotate({SparkSpeed, 0.0f}, beam.Angle),
                       SparkScale, beam.Color & SparkAlphaMask);
        tip = BeamTip(beam);
      }
    }
  }
}

// The barrier's ring shows how much energy the active bank has left.
uint32_t BarrierColor(int32_t Energy) {
  if (Energy < 3334) return 0xFF3F3F;  // red
  if (Energy < 6667) return 0xFFFF00;  // yellow
  return 0x00FFFF;                     // cyan
}

// The barrier turns close enemy shots round into player's shots of the same power.
void Reflect(TGameBattle& Battle) {
  const TFighter& fighter = *Battle.Fighter;
  const uint32_t color = BarrierColor(fighter.Energy[fighter.ActiveBank]);
  auto& bolts = Battle.EnemyShot->NormalShots;
  const std::size_t boltCount = bolts.size();
  for (std::size_t i = 0; i < boltCount; ++i) {
    TNormalShot& bolt = *bolts[i];
    if (engine::VectorLengthSq(bolt.Position) >= BarrierNormalSq) continue;
    bolt.Cancel();
    Battle.Effect->AddRing(0, bolt.Position, 0.2L, 1.5L, bolt.Angle, color, 10);
    Battle.Shot->AddNormalShot(bolt.Position, ReflectedBoltColor,
                               static_cast<float>(engine::AddAngle(bolt.Angle, platform::Pi)),
                               ReflectedBoltSpeed, bolt.Power);
  }
  auto& balls = Battle.EnemyShot->PowerShots;
  const std::size_t ballCount = balls.size();
  for (std::size_t i = 0; i < ballCount; ++i) {
    TPowerShot& ball = *balls[i];
    // An exploding power shot is neither turned back nor felt.
    if (ball.BlastStage != 0 || engine::VectorLengthSq(ball.Position) >= BarrierPowerSq) continue;
    ball.Cancel();
    Battle.Effect->AddRing(1, ball.Position, 0.2L, 1.5L, ball.Angle, color, 20);
    Battle.Shot->AddPowerShot(ball.Position, ReflectedPowerColor,
                              static_cast<float>(engine::AddAngle(ball.Angle, platform::Pi)),
                              ReflectedPowerSpeed, false, 0.0L, ball.Power);
  }
}

// Enemy shots that reach the fighter are used up; they hurt it unless it is
// still invulnerable from the last hit.
void StrikeFighter(TGameBattle& Battle) {
  TFighter& fighter = *Battle.Fighter;
  auto& bolts = Battle.EnemyShot->NormalShots;
  const std::size_t boltCount = bolts.size();
  for (std::size_t i = 0; i < boltCount; ++i) {
    TNormalShot& bolt = *bolts[i];
    if (engine::VectorLengthSq(bolt.Position) >= FighterNormalSq) continue;
    bolt.Hit();
    if (fighter.Invulnerability == 0) fighter.Damage(bolt.Power);
  }
  auto& balls = Battle.EnemyShot->PowerShots;
  const std::size_t ballCount = balls.size();
  for (std::size_t i = 0; i < ballCount; ++i) {
    TPowerShot& ball = *balls[i];
    const long double reachSq = ball.BlastStage == 0 ? FighterPowerSq : FighterBlastSq;
    if (engine::VectorLengthSq(ball.Position) >= reachSq) continue;
    ball.Hit();
    if (fighter.Invulnerability == 0) fighter.Damage(ball.Power);
  }
}

}  // namespace

// Once a frame, after everything has moved: the player's shots against the
// ships, kind by kind, then the enemies' shots against the fighter.
void TGameBattle::HitTest() {
  TShot& shots = *Shot;
  TEnemy& enemies = *Enemy;
  ShotsAgainst(shots.NormalShots, enemies.Enemies0, Reach0, ShipSpots);
  ShotsAgainst(shots.NormalShots, enemies.Enemies1, Reach1, ShipSpots);
  ShotsAgainst(shots.NormalShots, enemies.Enemies2, Reach2, ShipSpots);
  ShotsAgainst(shots.PowerShots, enemies.Enemies0, Reach0, ShipSpots);
  ShotsAgainst(shots.PowerShots, enemies.Enemies1, Reach1, ShipSpots);
  ShotsAgainst(shots.PowerShots, enemies.Enemies2, Reach2, ShipSpots);
  BeamsAgainst(shots.Blasters, enemies.Enemies0, Reach0, *Effect);
  BeamsAgainst(shots.Blasters, enemies.Enemies1, Reach1, *Effect);
  BeamsAgainst(shots.Blasters, enemies.Enemies2, Reach2, *Effect);
  // A wreck is not hit; whether it is one is decided once, before the loops.
  if (Fighter->Destroyed) return;
  if (Fighter->WeaponState == BarrierState) {
    Reflect(*this);
  } else {
    StrikeFighter(*this);
  }
}

}  // namespace game
