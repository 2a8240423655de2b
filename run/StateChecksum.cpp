/*
 * Builds the per-frame game checksum by feeding one TStateHash, in a fixed order, the main
 * object's mode and flags, the generator's seed, the title screen and, only while in a battle,
 * every battle object. Each helper adds fields one at a time, so the order of the Add calls is
 * itself part of the checksum: moving or inserting a field changes every value. Lists are prefixed
 * by their size, so two enemies in one list and none in the next cannot hash like one in each.
 */
#include "run/StateChecksum.h"

#include <memory>
#include <vector>

#include "game/GameBattle.h"
#include "game/GameBattle_BG.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "game/GameBattle_Status.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"
#include "platform/system/Random.h"

namespace run {

namespace {

// X goes in before Y, so a vector with its parts swapped feeds different bytes.
void AddVector(TStateHash& H, platform::TVector2 V) {
  H.Add(V.X);
  H.Add(V.Y);
}

void AddTitle(TStateHash& H, const game::TGameTitle& Title) {
  H.Add(Title.NextMode);
  H.Add(Title.Cursor);
  H.Add(Title.CursorHeld);
  H.Add(Title.Pulse->Count);
  H.Add(Title.Pulse->Falling);
  H.Add(Title.Clock->Count);
  // Star positions and star kinds are hashed in two separate passes, and no count is added here,
  // unlike the enemy and shot lists.
  for (const auto& star : Title.Stars) AddVector(H, star);
  for (const int32_t kind : Title.StarKinds) H.Add(kind);
}

void AddFighter(TStateHash& H, const game::TFighter& F) {
  AddVector(H, F.Velocity);
  H.Add(F.Heading);
  H.Add(F.WeaponState);
  H.Add(F.Phase);
  H.Add(F.ChangeLatch);
  H.Add(F.FireCooldown);
  H.Add(F.BlasterAlive);
  H.Add(F.LastDirection.X);
  H.Add(F.LastDirection.Y);
  H.Add(F.Shield);
  H.Add(F.ShieldDelay);
  H.Add(F.Armor);
  H.Add(F.Energy[0]);
  H.Add(F.Energy[1]);
  H.Add(F.ActiveBank);
  H.Add(F.Invulnerability);
  H.Add(F.IdleFrames);
  H.Add(F.Destroyed);
}

// Serves all three enemy lists; each element type needs Position, Heading, AimState, HitPoints and
// Finished. The count goes first.
template <typename T>
void AddEnemies(TStateHash& H, const std::vector<std::unique_ptr<T>>& List) {
  H.Add(static_cast<uint64_t>(List.size()));
  for (const auto& e : List) {
    AddVector(H, e->Position);
    H.Add(e->Heading);
    H.Add(e->AimState);
    H.Add(e->HitPoints);
    H.Add(e->Finished);
  }
}

// Serves the three shot lists of both shot managers; each element type needs Position, Angle,
// Power, Color and Finished.
template <typename T>
void AddShots(TStateHash& H, const std::vector<std::unique_ptr<T>>& List) {
  H.Add(static_cast<uint64_t>(List.size()));
  for (const auto& s : List) {
    AddVector(H, s->Position);
    H.Add(s->Angle);
    H.Add(s->Power);
    H.Add(s->Color);
    H.Add(s->Finished);
  }
}

void AddShotManager(TStateHash& H, const game::TShot& Shot) {
  AddShots(H, Shot.NormalShots);
  AddShots(H, Shot.PowerShots);
  AddShots(H, Shot.Blasters);
}

// The battle's copy of the input (direction, mouse, buttons) is hashed too, so input that differs
// changes the checksum on its own, before it has moved anything.
void AddBattle(TStateHash& H, const game::TGameBattle& B) {
  H.Add(B.NextMode);
  H.Add(B.LevelCounter.Count);
  H.Add(B.SpawnTimer.Count);
  H.Add(B.EndCounter);
  H.Add(B.GameType);
  H.Add(B.ShotOnly);
  H.Add(B.DirX);
  H.Add(B.DirY);
  H.Add(B.MouseX);
  H.Add(B.MouseY);
  H.Add(B.Fire);
  H.Add(B.Button2);
  AddVector(H, B.Camera);
  H.Add(B.Level);
  H.Add(B.WaveAngle);
  H.Add(B.BG->Clock.Count);
  for (const auto& star : B.BG->Stars) AddVector(H, star);
  // Fighter, Sight, Status, Enemy, Shot, EnemyShot and Effect are dereferenced without a check, so
  // all of them must exist whenever Mode is ModeBattle.
  AddFighter(H, *B.Fighter);
  AddVector(H, B.Sight->Position);
  H.Add(B.Sight->Pulse.Count);
  AddVector(H, B.Status->Position);
  H.Add(B.Status->Pulse.Count);
  AddEnemies(H, B.Enemy->Enemies0);
  AddEnemies(H, B.Enemy->Enemies1);
  AddEnemies(H, B.Enemy->Enemies2);
  AddShotManager(H, *B.Shot);
  AddShotManager(H, *B.EnemyShot);
  // Effects are hashed inline with the same size-first rule as the other lists.
  H.Add(static_cast<uint64_t>(B.Effect->Effects.size()));
  for (const auto& e : B.Effect->Effects) {
    AddVector(H, e->Position);
    H.Add(e->Angle);
    H.Add(e->Finished);
  }
}

}  // namespace

// Feeds, in order, the mode, pause, FPS flag, generator seed, title, and the battle only when Mode
// is ModeBattle.
uint64_t GameStateChecksum(const game::TGameMain& GameMain) {
  TStateHash h;
  h.Add(GameMain.Mode);
  h.Add(GameMain.Paused);
  h.Add(GameMain.ShowFps);
  // The generator's seed is included, so a run that has drawn a different count of random numbers
  // differs here even before anything visible does.
  h.Add(platform::RandSeed());
  // The title is hashed in every mode and dereferenced without a check.
  AddTitle(h, *GameMain.Title);
  // The battle is started afresh every time it is entered: outside it, its
  // leftovers decide nothing.
  if (GameMain.Mode == game::ModeBattle) AddBattle(h, *GameMain.Battle);
  return h.Value;
}

}  // namespace run
