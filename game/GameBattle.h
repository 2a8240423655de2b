#pragma once

#include <cstdint>
#include <memory>

#include "engine/Utility.h"
#include "game/GameBattleDefinitions.h"
#include "game/GameMainDefinitions.h"

namespace game {

class TBG;
class TFighter;
class TSight;
class TStatus;
class TEnemy;
class TShot;
class TEffect;
struct THitGrids;

// The battle, mode 2: owns the star field, the fighter, the sight, the status
// window and the enemy, shot and effect managers, keeps what they share (this
// frame's input, the camera, the level) and ends with the game-over sequence.
class TGameBattle : public TGameMainObject {
 public:
  explicit TGameBattle(TGameMain& AGameMain);
  ~TGameBattle() override;

  void Start() override;
  void Frame() override;

  engine::TReduceCounter LevelCounter;  // frames left in the level; a script's phase
  engine::TReduceCounter SpawnTimer;    // frames to the next wave; a script's timer
  int32_t EndCounter = 0;               // 0 while the fighter lives, then 1..226
  std::unique_ptr<TBG> BG;
  std::unique_ptr<TFighter> Fighter;
  std::unique_ptr<TSight> Sight;
  std::unique_ptr<TStatus> Status;
  std::unique_ptr<TEnemy> Enemy;
  std::unique_ptr<TShot> Shot;       // the player's shots
  std::unique_ptr<TShot> EnemyShot;  // the enemies' shots
  std::unique_ptr<TEffect> Effect;
  uint8_t GameType = 0;  // the title's menu item: 0 endless waves, 1 with scripted levels
  bool ShotOnly = false;
  int32_t DirX = 0;  // -1, 0, +1
  int32_t DirY = 0;
  int32_t MouseX = 0;  // mouse motion of this frame
  int32_t MouseY = 0;
  bool Fire = false;      // left button held
  bool Button2 = false;   // right button held
  TVector2 Camera{0, 0};  // world position of the screen's top-left pixel
  int32_t Level = 0;
  int32_t WaveAngle = 0;  // angle index 0..4095 of the level-40 attacks

 private:
  void ReadInput();
  void UpdateCamera();
  void DrawGameOver();
  void DrawLevel();
  void UpdateEndSequence();
  void UpdateLevel();
  // GameBattle_Stage.cpp
  void SpawnWaves();
  void RunStage();
  // GameBattle_HitTest.cpp
  void HitTest();
  std::unique_ptr<THitGrids> HitGrids;  // where the collision pass sorts the ships
};

}  // namespace game
