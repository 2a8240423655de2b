#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameMainDefinitions.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"

namespace engine {
class TDGTextureEx;
class TDGTextureList;
class TDDSDWaveDataEx;
class TDDSDWaveDataList;
class TDGTexNameList;
class TSxSceneEx;
class TPrintString;
}  // namespace engine

namespace game {

class TGameBattle;
class TEnemy;
class TEffect;

using platform::TVector2;

// Draw arguments the battle uses everywhere.
namespace draw {
inline constexpr int32_t BlendAdd = 1;
inline constexpr int32_t BlendAlpha = 2;
inline constexpr uint8_t FilterPoint = 0;
inline constexpr uint8_t FilterDefault = 2;  // the player's setting
}  // namespace draw

// A part of the battle: the star field, the fighter, the sight, the status
// window and the three managers. The battle starts, moves and draws each one
// in a fixed order every frame.
class TBattleObject {
 public:
  explicit TBattleObject(TGameBattle& ABattle);
  virtual ~TBattleObject() = default;
  TBattleObject(const TBattleObject&) = delete;
  TBattleObject& operator=(const TBattleObject&) = delete;

  // A new battle begins.
  virtual void Start() = 0;
  // One frame of update.
  virtual void Move() = 0;
  // Queues this frame's sprites.
  virtual void Draw() = 0;

  TGameBattle& Battle;
  engine::TDGTextureList& TextureList;
  engine::TDDSDWaveDataList& WaveDataList;
  engine::TSxSceneEx& Scene;
  engine::TPrintString& PrintString;
};

// One shot in flight, owned by a shot manager; it sets Finished when it is
// spent and the manager frees it.
class TShotObject {
 public:
  TShotObject(TVector2 APosition, platform::Extended AAngle, int32_t APower, uint32_t AColor);
  virtual ~TShotObject() = default;
  TShotObject(const TShotObject&) = delete;
  TShotObject& operator=(const TShotObject&) = delete;

  virtual void Move() = 0;
  virtual void Draw() = 0;
  // It struck a target.
  virtual void Hit() = 0;
  // The fighter's barrier took it.
  virtual void Cancel() = 0;

  TVector2 Position;
  platform::Extended Angle;  // direction of travel and of drawing
  int32_t Power;             // damage dealt on a hit
  uint32_t Color;
  bool Finished = false;
};

// One enemy ship, owned by the enemy manager; it sets Finished when it is
// destroyed and the manager frees it.
class TEnemyObject {
 public:
  TEnemyObject(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading, int32_t AHitPoints);
  virtual ~TEnemyObject() = default;
  TEnemyObject(const TEnemyObject&) = delete;
  TEnemyObject& operator=(const TEnemyObject&) = delete;

  virtual void Move() = 0;
  virtual void Draw() = 0;
  virtual void Damage(int32_t Amount) = 0;

  // How far, and to which side, the ship must turn to face the fighter: in -pi..pi.
  platform::Extended BearingToFighter() const;
  // The marker at the screen edge while the ship is off screen but near.
  void DrawRadar();

  TEnemy& Owner;
  TVector2 Position;
  platform::Extended Heading;
  uint8_t AimState = 0;  // 0 not aiming, 1 aiming or reloading, 2 firing
  int32_t HitPoints;
  bool Finished = false;
};

// One visual effect, owned by the effect manager; it sets Finished when its
// life is over and the manager frees it.
class TEffectObject {
 public:
  TEffectObject(TEffect& AOwner, TVector2 APosition, platform::Extended AAngle = 0.0L);
  virtual ~TEffectObject() = default;
  TEffectObject(const TEffectObject&) = delete;
  TEffectObject& operator=(const TEffectObject&) = delete;

  virtual void Move() = 0;
  virtual void Draw() = 0;

  TEffect& Owner;
  TVector2 Position;
  platform::Extended Angle;
  bool Finished = false;
};

// A manager's pass over one of its lists: the count is read again on every
// step, so an object appended during the pass moves in the same pass, and an
// object that finished is freed at once and the next one takes its index.
template <typename T>
void MoveObjects(std::vector<std::unique_ptr<T>>& List) {
  std::size_t i = 0;
  while (i < List.size()) {
    List[i]->Move();
    if (List[i]->Finished) {
      List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Draws the objects of one list in list order, over the count taken once.
template <typename T>
void DrawObjects(const std::vector<std::unique_ptr<T>>& List) {
  const std::size_t count = List.size();
  for (std::size_t i = 0; i < count; ++i) List[i]->Draw();
}

// Every bitmap the battle loads, by what it shows. The parts load theirs
// through this table only, so the game can check every one of them before its
// first picture, though the battle is built behind the title.
enum class TBattleBitmap : std::size_t {
  Star,
  Fighter,
  Ring0,
  Ring1,
  ShotLight,
  Ball,
  Bomb,
  ShotMark,
  Shot,
  Blaster,
  Enemy0,
  Enemy1,
  Enemy2,
  Enemy3,
  Radar,
  Status,
  AreaLine,
  Sight,
  Count
};
inline constexpr auto BattleBitmapFiles = std::to_array<const char*>(
    {"image/star.bmp", "image/fighter.bmp", "image/ring0.bmp", "image/ring1.bmp",
     "image/shotlight.bmp", "image/ball.bmp", "image/bomb.bmp", "image/shotmark.bmp",
     "image/shot.bmp", "image/blaster.bmp", "image/enemy0.bmp", "image/enemy1.bmp",
     "image/enemy2.bmp", "image/enemy3.bmp", "image/radar.bmp", "image/status.bmp",
     "image/arealine.bmp", "image/sight.bmp"});
static_assert(BattleBitmapFiles.size() == static_cast<std::size_t>(TBattleBitmap::Count));

// The battle's sounds, each part's in the order it numbers them.
inline constexpr auto FighterSoundFiles = std::to_array<const char*>(
    {"sound/recover0.wav", "sound/recover1.wav", "sound/change.wav", "sound/shield.wav",
     "sound/fbomb0.wav", "sound/fbomb1.wav", "sound/fnshot.wav", "sound/barrier0.wav",
     "sound/barrier1.wav", "sound/Blaster0.wav", "sound/Blaster1.wav", "sound/Blaster2.wav"});
inline constexpr auto EnemySoundFiles = std::to_array<const char*>(
    {"sound/eshot0.wav", "sound/charge.wav", "sound/eshot1.wav", "sound/eshot2.wav",
     "sound/ebomb0.wav", "sound/ebomb1.wav", "sound/ebomb2.wav"});
inline constexpr auto HitSoundFiles =
    std::to_array<const char*>({"sound/hit0.wav", "sound/hit1.wav", "sound/hit2.wav"});

// Every file of the tables above.
TDataFiles BattleDataFiles();

// A bitmap from the shared cache, black made transparent over the whole texture.
engine::TDGTextureEx* LoadBattleTexture(engine::TDGTextureList& TextureList, TBattleBitmap Bitmap);
// Registers the whole texture as one cell.
void AddWholeCell(engine::TDGTexNameList& Cells, std::string_view Name, int32_t Number,
                  engine::TDGTextureEx* Texture, TVector2 Center);
// Gives back the texture a cell was cut from.
void ReleaseCellTexture(engine::TDGTextureList& TextureList, const engine::TDGTexNameList& Cells,
                        std::string_view Name, int32_t Number);
// Plays a bank sound from its beginning (stop, then play); none is ignored.
void RestartSound(engine::TDDSDWaveDataEx* Sound);
void StopBankSound(engine::TDDSDWaveDataEx* Sound);

}  // namespace game
