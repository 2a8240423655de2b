#include "game/GameBattle_HitTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/QDUtility.h"
#include "engine/Utility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_HitGrid.h"
#include "game/GameBattle_Shot.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"

namespace game {

namespace {

// How far each kind of ship reaches out to meet a shot: bolts and the beam's
// edge add it, power shots add it to their own reach.
constexpr platform::Extended Reach0 = 20.0L;
constexpr platform::Extended Reach1 = 21.0L;
constexpr platform::Extended Reach2 = 25.0L;
constexpr platform::Extended PowerShotReach = 45.0L;  // flying
constexpr platform::Extended BlastReach = 200.0L;     // exploding

constexpr float BeamLength = 2000.0f;
constexpr float SparkSpeed = 5.0f;
constexpr platform::Extended SparkScale = 2.5L;
constexpr uint32_t SparkAlphaMask = 0x3FFFFFFF;

constexpr uint8_t BarrierState = 3;
// The barrier turns back bolts within 100 pixels and power shots within 145.
constexpr platform::Extended BarrierNormalSq = 10000.0L;
constexpr platform::Extended BarrierPowerSq = 21025.0L;
// Without it, bolts strike within 15, power shots within 60, their blast within 215.
constexpr platform::Extended FighterNormalSq = 225.0L;
constexpr platform::Extended FighterPowerSq = 3600.0L;
constexpr platform::Extended FighterBlastSq = 46225.0L;

constexpr uint32_t ReflectedBoltColor = 0xFF00FFFF;
constexpr uint32_t ReflectedPowerColor = 0xFF7FFFFF;
constexpr float ReflectedBoltSpeed = 30.0f;
constexpr float ReflectedPowerSpeed = 40.0f;

platform::Extended DistanceSq(TVector2 A, TVector2 B) {
  return engine::VectorLengthSq(platform::VectorSub(A, B));
}

// The reach of a shot against a ship, read again for every pair: a power
// shot whose Hit starts its blast meets the ships after it with the blast.
platform::Extended ShotReach(const TNormalShot&, platform::Extended ShipReach) {
  return ShipReach;
}
platform::Extended ShotReach(const TPowerShot& Shot, platform::Extended ShipReach) {
  return ShipReach + (Shot.BlastStage == 0 ? PowerShotReach : BlastReach);
}

// The float square of a shot's distance from a ship, as a quick first test:
// the float differences are the very ones the exact test squares, so it can
// be off by a few units in the last place only, and anything within this
// much over the reach goes on to the exact test.
constexpr float QuickTestSlack = 1.0f + 1.0f / 65536.0f;

float QuickBound(platform::Extended Reach) {
  return static_cast<float>(Reach * Reach) * QuickTestSlack;
}

// Where the ships of one list stand, copied into a plain array so the pass
// can run over them quickly. Nothing the pass calls moves a ship, so the copy
// holds for the whole pass; ships added during it are copied as they come.
template <typename TEnemyKind>
void CopySpots(const std::vector<std::unique_ptr<TEnemyKind>>& Enemies,
               std::vector<TVector2>& Spots, std::size_t Count) {
  while (Spots.size() < Count) Spots.push_back(Enemies[Spots.size()]->Position);
}

// The exact test of a shot against a ship, and the hit when it passes.
template <typename TShotKind, typename TEnemyKind>
bool Strike(TShotKind& Shot, TEnemyKind& Enemy, platform::Extended ShipReach) {
  const platform::Extended reach = ShotReach(Shot, ShipReach);
  if (!(DistanceSq(Shot.Position, Enemy.Position) < reach * reach)) return false;
  Shot.Hit();
  Enemy.Damage(Shot.Power);
  return true;
}

// One shot against every ship of a list in list order, the count taken now.
// Nothing is skipped: a shot may strike several ships, a wreck may be struck
// again. The copied positions only pass over the far ones.
template <typename TShotKind, typename TEnemyKind>
void ShotAgainstAll(TShotKind& Shot, std::vector<std::unique_ptr<TEnemyKind>>& Enemies,
                    platform::Extended ShipReach, std::vector<TVector2>& Spots) {
  const std::size_t enemyCount = Enemies.size();
  CopySpots(Enemies, Spots, enemyCount);
  TVector2 at = Shot.Position;
  float bound = QuickBound(ShotReach(Shot, ShipReach));
  for (std::size_t j = 0; j < enemyCount; ++j) {
    const float dx = at.X - Spots[j].X;
    const float dy = at.Y - Spots[j].Y;
    if (dx * dx + dy * dy >= bound) continue;
    if (Strike(Shot, *Enemies[j], ShipReach)) {
      // A power shot that struck meets the rest with its blast.
      at = Shot.Position;
      bound = QuickBound(ShotReach(Shot, ShipReach));
    }
  }
}

// One shot against the ships of the grid near it, in list order. A hit that
// moves the shot or widens its reach gathers the ships after the struck one
// afresh.
template <typename TShotKind, typename TEnemyKind>
void ShotAgainstNear(TShotKind& Shot, std::vector<std::unique_ptr<TEnemyKind>>& Enemies,
                     platform::Extended ShipReach, const THitGrid& Grid,
                     std::vector<uint32_t>& Found) {
  TVector2 at = Shot.Position;
  platform::Extended reach = ShotReach(Shot, ShipReach);
  Grid.Gather(at, reach, QuickBound(reach), 0, Found);
  std::size_t k = 0;
  while (k < Found.size()) {
    const uint32_t j = Found[k++];
    if (!Strike(Shot, *Enemies[j], ShipReach)) continue;
    const platform::Extended now = ShotReach(Shot, ShipReach);
    if (Shot.Position.X == at.X && Shot.Position.Y == at.Y && now == reach) continue;
    at = Shot.Position;
    reach = now;
    Grid.Gather(at, reach, QuickBound(reach), j + 1, Found);
    k = 0;
  }
}

// How the pass goes through the pairs of a block.
struct TPairing {
  bool Near;             // through the grids where it pays
  std::size_t MinPairs;  // the fewest pairs of a block that pay
  THitGrids& Grids;
};

// One block of bolts or power shots against one kind of ship: the shots in
// list order, their count taken at the start.
template <typename TShotKind, typename TEnemyKind>
void ShotsAgainst(std::vector<std::unique_ptr<TShotKind>>& Shots,
                  std::vector<std::unique_ptr<TEnemyKind>>& Enemies, int Kind,
                  platform::Extended ShipReach, TPairing& Pairing) {
  std::vector<TVector2>& spots = Pairing.Grids.Spots[Kind];
  THitGrid& grid = Pairing.Grids.Ships[Kind];
  const std::size_t shotCount = Shots.size();
  const bool near = Pairing.Near && shotCount * Enemies.size() >= Pairing.MinPairs;
  if (near && !grid.Holds(Enemies.size())) {
    CopySpots(Enemies, spots, Enemies.size());
    grid.Build(spots, Enemies.size());
  }
  for (std::size_t i = 0; i < shotCount; ++i) {
    // Ships that joined during the pass are not in the grid: every pair then.
    if (near && grid.Holds(Enemies.size())) {
      ShotAgainstNear(*Shots[i], Enemies, ShipReach, grid, Pairing.Grids.Found);
    } else {
      ShotAgainstAll(*Shots[i], Enemies, ShipReach, spots);
    }
  }
}

// The far end of a beam.
TVector2 BeamTip(const TBlaster& Beam) {
  return platform::VectorAdd(Beam.Position, engine::VectorRotate({BeamLength, 0.0f}, Beam.Angle));
}

// The exact test of a beam against a ship, and the hit when it passes: a
// struck ship throws a spark along the beam.
template <typename TEnemyKind>
bool BeamStrike(TBlaster& Beam, TVector2 Tip, TEnemyKind& Enemy, platform::Extended ShipReach,
                TEffect& Effect) {
  const platform::Extended dist = engine::DistanceToSegment(Beam.Position, Tip, Enemy.Position);
  if (!(dist < Beam.Width / 2.0L + ShipReach)) return false;
  Beam.Hit();
  Enemy.Damage(Beam.Power);
  Effect.AddBall(Enemy.Position, engine::VectorRotate({SparkSpeed, 0.0f}, Beam.Angle), SparkScale,
                 Beam.Color & SparkAlphaMask);
  return true;
}

// A quick look at whether a ship may be within reach of a beam, in double:
// the exact test measures from float differences, which may be off by a few
// millionths of the lengths involved, so this allows a pixel and a
// hundred-thousandth of them more.
class TBeamBound {
 public:
  TBeamBound(const TBlaster& Beam, TVector2 Tip, platform::Extended ShipReach)
      : AX(Beam.Position.X),
        AY(Beam.Position.Y),
        DX(static_cast<double>(Tip.X) - AX),
        DY(static_cast<double>(Tip.Y) - AY),
        LengthSq(DX * DX + DY * DY),
        Reach(static_cast<double>(Beam.Width / 2.0L + ShipReach) + 1.0) {}

  bool Near(TVector2 P) const {
    const double vx = P.X - AX;
    const double vy = P.Y - AY;
    const double t = LengthSq > 0.0 ? std::clamp((vx * DX + vy * DY) / LengthSq, 0.0, 1.0) : 0.0;
    const double qx = vx - t * DX;
    const double qy = vy - t * DY;
    const double slack =
        1e-5 * (std::fabs(vx) + std::fabs(vy) + std::fabs(DX) + std::fabs(DY) + Reach);
    const double limit = Reach + slack;
    // Anything undefined is left to the exact test.
    return !(qx * qx + qy * qy >= limit * limit);
  }

 private:
  double AX, AY, DX, DY, LengthSq, Reach;
};

// One beam against the ships of a list in list order, the count taken now.
template <typename TEnemyKind>
void BeamAgainst(TBlaster& Beam, std::vector<std::unique_ptr<TEnemyKind>>& Enemies,
                 platform::Extended ShipReach, TEffect& Effect, std::vector<TVector2>& Spots,
                 bool Near) {
  const std::size_t enemyCount = Enemies.size();
  CopySpots(Enemies, Spots, enemyCount);
  TVector2 tip = BeamTip(Beam);
  TBeamBound bound(Beam, tip, ShipReach);
  for (std::size_t j = 0; j < enemyCount; ++j) {
    if (Near && !bound.Near(Spots[j])) continue;
    if (BeamStrike(Beam, tip, *Enemies[j], ShipReach, Effect)) {
      tip = BeamTip(Beam);
      bound = TBeamBound(Beam, tip, ShipReach);
    }
  }
}

// The beams against one kind of ship; a beam no longer firing is skipped.
template <typename TEnemyKind>
void BeamsAgainst(std::vector<std::unique_ptr<TBlaster>>& Beams,
                  std::vector<std::unique_ptr<TEnemyKind>>& Enemies, int Kind,
                  platform::Extended ShipReach, TEffect& Effect, TPairing& Pairing) {
  const std::size_t beamCount = Beams.size();
  for (std::size_t i = 0; i < beamCount; ++i) {
    if (!Beams[i]->Active) continue;
    BeamAgainst(*Beams[i], Enemies, ShipReach, Effect, Pairing.Grids.Spots[Kind], Pairing.Near);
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
    const platform::Extended reachSq = ball.BlastStage == 0 ? FighterPowerSq : FighterBlastSq;
    if (engine::VectorLengthSq(ball.Position) >= reachSq) continue;
    ball.Hit();
    if (fighter.Invulnerability == 0) fighter.Damage(ball.Power);
  }
}

// The player's shots against the ships, kind by kind, then the enemies'
// shots against the fighter.
void HitTestPass(TGameBattle& Battle, TPairing& Pairing) {
  Pairing.Grids.Clear();
  TShot& shots = *Battle.Shot;
  TEnemy& enemies = *Battle.Enemy;
  TEffect& effect = *Battle.Effect;
  ShotsAgainst(shots.NormalShots, enemies.Enemies0, 0, Reach0, Pairing);
  ShotsAgainst(shots.NormalShots, enemies.Enemies1, 1, Reach1, Pairing);
  ShotsAgainst(shots.NormalShots, enemies.Enemies2, 2, Reach2, Pairing);
  ShotsAgainst(shots.PowerShots, enemies.Enemies0, 0, Reach0, Pairing);
  ShotsAgainst(shots.PowerShots, enemies.Enemies1, 1, Reach1, Pairing);
  ShotsAgainst(shots.PowerShots, enemies.Enemies2, 2, Reach2, Pairing);
  BeamsAgainst(shots.Blasters, enemies.Enemies0, 0, Reach0, effect, Pairing);
  BeamsAgainst(shots.Blasters, enemies.Enemies1, 1, Reach1, effect, Pairing);
  BeamsAgainst(shots.Blasters, enemies.Enemies2, 2, Reach2, effect, Pairing);
  // A wreck is not hit; whether it is one is decided once, before the loops.
  if (Battle.Fighter->Destroyed) return;
  if (Battle.Fighter->WeaponState == BarrierState) {
    Reflect(Battle);
  } else {
    StrikeFighter(Battle);
  }
}

}  // namespace

void HitTestAllPairs(TGameBattle& Battle) {
  THitGrids grids;
  TPairing pairing{false, 0, grids};
  HitTestPass(Battle, pairing);
}

void HitTestBroadPhase(TGameBattle& Battle, THitGrids& Grids, std::size_t MinPairs) {
  TPairing pairing{true, MinPairs, Grids};
  HitTestPass(Battle, pairing);
}

// Once a frame, after everything has moved.
void TGameBattle::HitTest() {
  HitTestBroadPhase(*this, *HitGrids);
}

}  // namespace game
