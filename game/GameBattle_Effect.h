#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SXSceneEx.h"
#include "game/GameBattleDefinitions.h"
#include "platform/system/Extended.h"

namespace game {

// Sparks, explosions, rings and hit marks: purely visual, they move with the
// world, animate and fade. One list in creation order, so newer ones lie on top.
class TEffect : public TBattleObject {
 public:
  explicit TEffect(TGameBattle& ABattle);
  ~TEffect() override;

  void Start() override;
  void Move() override;
  void Draw() override;

  void AddBall(TVector2 Position, TVector2 Velocity, platform::Extended Scale, uint32_t Color);
  void AddBomb(TVector2 Position, TVector2 Velocity, platform::Extended Scale);
  // Cell 0 or 1; Life at least 1.
  void AddRing(int32_t Cell, TVector2 Position, platform::Extended GrowX, platform::Extended GrowY,
               platform::Extended Angle, uint32_t Color, int32_t Life);
  void AddShotMark(TVector2 Position, uint32_t Color, platform::Extended Angle);

  engine::TDGTexNameList Cells;
  std::vector<std::unique_ptr<TEffectObject>> Effects;
};

// A glow that drifts and shrinks away over 32 frames.
class TBall : public TEffectObject {
 public:
  TBall(TEffect& AOwner, TVector2 APosition, TVector2 AVelocity, platform::Extended AScale,
        uint32_t AColor);

  void Move() override;
  void Draw() override;

  TVector2 Velocity;
  platform::Extended Scale;
  uint32_t Color;
  int32_t Count = 0;  // Move calls so far
};

// An explosion playing its 16 frames, each for two frames.
class TBomb : public TEffectObject {
 public:
  TBomb(TEffect& AOwner, TVector2 APosition, TVector2 AVelocity, platform::Extended AScale);

  void Move() override;
  void Draw() override;

  TVector2 Velocity;
  platform::Extended Scale;
  int32_t Count = 0;
};

// A ring or flash growing from nothing while it fades.
class TRing : public TEffectObject {
 public:
  TRing(TEffect& AOwner, int32_t ACell, TVector2 APosition, platform::Extended AGrowX,
        platform::Extended AGrowY, platform::Extended ARingAngle, uint32_t AColor, int32_t ALife);

  void Move() override;
  void Draw() override;

  int32_t Cell;
  platform::Extended GrowX;
  platform::Extended GrowY;
  platform::Extended RingAngle;
  uint32_t Color;  // RGB only; the alpha comes from the life left
  int32_t Life;
  int32_t Count = 0;
};

// The mark a bolt leaves where it struck: four frames, once each.
class TShotMark : public TEffectObject {
 public:
  TShotMark(TEffect& AOwner, TVector2 APosition, uint32_t AColor, platform::Extended AAngle);

  void Move() override;
  void Draw() override;

  uint32_t Color;
  int32_t Count = 0;
};

}  // namespace game
