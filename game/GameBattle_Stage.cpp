#include <array>
#include <cstdint>

#include "engine/QDUtility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace game {

namespace {

using platform::Random;

constexpr int32_t Kind0 = 0;
constexpr int32_t Kind1 = 1;
constexpr int32_t Kind2 = 2;

// Random formations appear this far out, scripted ships a little nearer.
constexpr float WaveRadius = 2500.0f;
constexpr float ScriptRadius = 2000.0f;
constexpr int32_t QuarterTurn = 1024;
constexpr int32_t HalfTurn = 2048;

constexpr int32_t FullStrength = 10000;  // shield and energies when full

constexpr int32_t ScriptOver = 0;       // the level rises on the next frame
constexpr int32_t ScriptPause = 200;    // before a script's first attack
constexpr int32_t NextLevelWave = 120;  // the first random wave after a script
constexpr int32_t AttackFrames = 1800;  // one level-40 attack

// The point of the circle of radius R around the fighter at angle index I.
TVector2 OnCircle(float R, int32_t I) {
  return platform::RotateByIndex({R, 0.0f}, I);
}

// An angle index of 4096 steps to the turn as radians, left unreduced.
platform::Extended IndexHeading(int32_t I) {
  return static_cast<platform::Extended>(I) * platform::TwoPi / 4096.0L;
}

bool FieldClear(const TGameBattle& Battle) {
  return Battle.Enemy->Count() == 0;
}

// Fighters in a line from Position, Spacing apart, all flying the same way.
void AddFormation(TGameBattle& Battle, int32_t Count, TVector2 Position, TVector2 Spacing,
                  platform::Extended Heading) {
  for (int32_t i = 0; i < Count; ++i) {
    Battle.Enemy->AddEnemy(Kind0, Position, Heading);
    Position = platform::VectorAdd(Position, Spacing);
  }
}

// Ships from random points of the script circle, each heading straight for the fighter.
void AimedSpawns(TGameBattle& Battle, int32_t Count, int32_t Kind) {
  for (int32_t i = 0; i < Count; ++i) {
    const TVector2 p = OnCircle(ScriptRadius, Random(4096));
    Battle.Enemy->AddEnemy(Kind, p, engine::VectorAngle(engine::VectorNegate(p)));
  }
}

// Ships from random points of the script circle, left to find the fighter themselves.
void PlainSpawns(TGameBattle& Battle, int32_t Count, int32_t Kind) {
  for (int32_t i = 0; i < Count; ++i) {
    Battle.Enemy->AddEnemy(Kind, OnCircle(ScriptRadius, Random(4096)), 0.0L);
  }
}

// A script's first phase waits for the field to clear, then pauses.
void BeginScript(TGameBattle& Battle, int32_t FirstPhase) {
  if (!FieldClear(Battle)) return;
  Battle.SpawnTimer.Count = ScriptPause;
  Battle.LevelCounter.Count = FirstPhase;
}

// A script's last phase ends the level once the field is clear.
void EndScript(TGameBattle& Battle) {
  if (!FieldClear(Battle)) return;
  Battle.SpawnTimer.Count = NextLevelWave;
  Battle.LevelCounter.Count = ScriptOver;
}

// The kind weights and the next timer of game type 1's random waves, by level.
struct TWaveRow {
  std::array<int32_t, 3> Weights;
  int32_t TimerRange;
  int32_t TimerBase;
  int32_t TimerPerLevel;
};

TWaveRow WaveRow(int32_t Level) {
  if (Level < 10) return {{80, 20, 0}, 600, 0, -15};
  if (Level < 20) return {{80, 0, 20}, 650, 0, -15};
  if (Level < 30) return {{60, 20, 20}, 750, 0, -15};
  if (Level < 40) return {{85, 5, 10}, 600, 0, -10};
  return {{70, 20, 10}, 650, -320, -2};
}

// Goes through the kinds in order and takes the first whose weight is above X.
int32_t PickKind(const std::array<int32_t, 3>& Weights, int32_t X) {
  for (int32_t kind = Kind0; kind <= Kind2; ++kind) {
    if (X < Weights[kind]) return kind;
    X -= Weights[kind];
  }
  return Kind2;  // the weights add up to 100, so X below 100 never gets here
}

// Every draw is made whatever the kind, so the sequence does not depend on it.
void StageWaves(TGameBattle& Battle) {
  Battle.SpawnTimer.Step();
  if (Battle.SpawnTimer.Count > 0) return;
  const TWaveRow row = WaveRow(Battle.Level);
  const int32_t a = Random(4096);
  const TVector2 p = OnCircle(WaveRadius, a);
  const int32_t r = Random(150) + 150;
  const TVector2 d = OnCircle(static_cast<float>(r), Random(4096));
  const platform::Extended heading = IndexHeading(a + QuarterTurn + Random(HalfTurn));
  const int32_t kind = PickKind(row.Weights, Random(100));
  if (kind == Kind0) {
    AddFormation(Battle, Random(4) + 5, p, d, heading);
  } else {
    Battle.Enemy->AddEnemy(kind, p, heading);
  }
  Battle.SpawnTimer.Count =
      Random(row.TimerRange) + row.TimerBase + row.TimerPerLevel * Battle.Level;
}

// Level 10: three rounds of gunships, 4, 8 and 12, each once the field is clear.
void StageScriptA(TGameBattle& Battle) {
  int32_t& phase = Battle.LevelCounter.Count;
  switch (phase) {
    case 5:
      Battle.SpawnTimer.Step();
      if (Battle.SpawnTimer.Count == 0) Battle.LevelCounter.Step();
      break;
    case 4:
    case 3:
    case 2:
      if (FieldClear(Battle)) {
        PlainSpawns(Battle, (5 - phase) * 4, Kind1);
        Battle.LevelCounter.Step();
      }
      break;
    case 1:
      EndScript(Battle);
      break;
    default:
      BeginScript(Battle, 5);
      break;
  }
}

// Level 20: cruisers in pairs every 100 frames, then eight at once.
void StageScriptB(TGameBattle& Battle) {
  engine::TReduceCounter& timer = Battle.SpawnTimer;
  switch (Battle.LevelCounter.Count) {
    case 3:
      timer.Step();
      if (timer.Count == 0) {
        timer.Count = 600;
        Battle.LevelCounter.Step();
      }
      break;
    case 2:
      if (timer.Count != 0) {
        if (timer.Count % 100 == 0) AimedSpawns(Battle, 2, Kind2);
        timer.Step();
      } else if (FieldClear(Battle)) {
        AimedSpawns(Battle, 8, Kind2);
        Battle.LevelCounter.Step();
      }
      break;
    case 1:
      EndScript(Battle);
      break;
    default:
      BeginScript(Battle, 3);
      break;
  }
}

// Level 30: a gunship and a cruiser every 120 frames, then sixteen at once.
void StageScriptC(TGameBattle& Battle) {
  engine::TReduceCounter& timer = Battle.SpawnTimer;
  switch (Battle.LevelCounter.Count) {
    case 3:
      timer.Step();
      if (timer.Count == 0) {
        timer.Count = 1200;
        Battle.LevelCounter.Step();
      }
      break;
    case 2:
      if (timer.Count != 0) {
        if (timer.Count % 120 == 0) {
          AimedSpawns(Battle, 1, Kind1);
          AimedSpawns(Battle, 1, Kind2);
        }
        timer.Step();
      } else if (FieldClear(Battle)) {
        for (int32_t i = 0; i < 16; ++i) AimedSpawns(Battle, 1, i % 2 + 1);
        Battle.LevelCounter.Step();
      }
      break;
    case 1:
      EndScript(Battle);
      break;
    default:
      BeginScript(Battle, 3);
      break;
  }
}

// A ship from the quarter-turn arc centred on WaveAngle. One placed d steps
// to one side of the centre is turned 2 d steps to the other side, so the
// two halves of the arc cross the attack's axis.
void ArcSpawn(TGameBattle& Battle, int32_t Kind) {
  const int32_t r = Random(1024);
  Battle.Enemy->AddEnemy(Kind, OnCircle(ScriptRadius, Battle.WaveAngle - 512 + r),
                         IndexHeading(Battle.WaveAngle + 2560 - r));
}

void NextAttack(TGameBattle& Battle) {
  Battle.WaveAngle = Random(4096);
  Battle.SpawnTimer.Count = AttackFrames;
  Battle.LevelCounter.Step();
}

// One frame of a level-40 attack: fighters and cruisers from the arc, then a
// stream of gunships.
void AttackPhase(TGameBattle& Battle) {
  const int32_t t = Battle.SpawnTimer.Count;
  const int32_t b = Battle.LevelCounter.Count * 60 + 1380;
  if (t > b && t % 2 == 0) ArcSpawn(Battle, Kind0);
  if (t > b && t % 30 == 0) ArcSpawn(Battle, Kind2);
  if (b - 300 < t && t < b - 180 && t % 4 == 0) PlainSpawns(Battle, 1, Kind1);
  Battle.SpawnTimer.Step();
  if (Battle.LevelCounter.Count == 1) {
    EndScript(Battle);
    return;
  }
  const TFighter& fighter = *Battle.Fighter;
  const bool fullStrength = fighter.Shield == FullStrength && fighter.Energy[0] == FullStrength &&
                            fighter.Energy[1] == FullStrength;
  // A player who clears the field at full strength need not wait out the attack.
  if (Battle.SpawnTimer.Count == 0 || (FieldClear(Battle) && fullStrength)) NextAttack(Battle);
}

// Level 40: three attacks, each from a new direction.
void StageScriptD(TGameBattle& Battle) {
  switch (Battle.LevelCounter.Count) {
    case 4:
      Battle.SpawnTimer.Step();
      if (Battle.SpawnTimer.Count == 0) NextAttack(Battle);
      break;
    case 3:
    case 2:
    case 1:
      AttackPhase(Battle);
      break;
    default:
      BeginScript(Battle, 4);
      break;
  }
}

// Levels 50 to 100 add nobody: each lasts until the field is clear.
void StageScriptE(TGameBattle& Battle) {
  if (!FieldClear(Battle)) return;
  Battle.SpawnTimer.Count = ScriptPause;
  Battle.LevelCounter.Count = ScriptOver;
}

}  // namespace

// Game type 0: formations of fast fighters from every side, more often as
// the level rises, until from level 139 on one comes every frame.
void TGameBattle::SpawnWaves() {
  SpawnTimer.Step();
  if (SpawnTimer.Count > 0) return;
  const int32_t a = Random(4096);
  const TVector2 p = OnCircle(WaveRadius, a);
  const int32_t r = Random(100) + 100;
  const TVector2 d = OnCircle(static_cast<float>(r), Random(4096));
  const platform::Extended heading = IndexHeading(a + QuarterTurn + Random(HalfTurn));
  AddFormation(*this, Random(3) + 4, p, d, heading);
  if (Level < 40) {
    SpawnTimer.Count = Random(400) + 100 - 10 * Level;
  } else {
    SpawnTimer.Count = Random(400) - 260 - Level;
  }
}

// Game type 1: random waves of all three kinds, broken by a script at every
// tenth level up to 100.
void TGameBattle::RunStage() {
  switch (Level) {
    case 10:
      StageScriptA(*this);
      break;
    case 20:
      StageScriptB(*this);
      break;
    case 30:
      StageScriptC(*this);
      break;
    case 40:
      StageScriptD(*this);
      break;
    case 50:
    case 60:
    case 70:
    case 80:
    case 90:
    case 100:
      StageScriptE(*this);
      break;
    default:
      StageWaves(*this);
      break;
  }
}

}  // namespace game
