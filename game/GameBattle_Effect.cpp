/*
 * Manages the battle's visual effects. The constructor cuts the explosion, ball, ring and
 * shot-mark cells from their textures, and the Add functions append new effects to one list. Move
 * and Draw pass over that list through MoveObjects and DrawObjects. Each effect counts its own
 * frames and drifts against the fighter's velocity. It sets Finished at the end of its life, and
 * MoveObjects frees it at once, before the frame's draw. Every effect is drawn additively at its
 * world position minus the camera.
 */
#include "game/GameBattle_Effect.h"

#include "engine/DGTextureList.h"
#include "engine/QDUtility.h"
#include "engine/Utility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Fighter.h"
#include "platform/system/Extended.h"
#include "platform/system/Random.h"

namespace game {

namespace {

// A ball that reaches 32 is freed before it is drawn, so its drawn scale never falls to 0.
constexpr int32_t BallLife = 32;
// 16 explosion cells, each shown for two frames.
constexpr int32_t BombLife = 32;
// Four shot-mark cells, one a frame.
constexpr int32_t ShotMarkLife = 4;
constexpr float ShotMarkScale = 3;
constexpr uint32_t BombColor = 0xFFFFFFFF;

// Every effect moves with the world, which flows against the fighter.
void FollowWorld(TEffectObject& Effect) {
  // The world flows against the fighter, so each frame the fighter's velocity is taken off the
  // effect's position.
  engine::VectorSubFrom(Effect.Position, Effect.Owner.Battle.Fighter->Velocity);
}

void DrawEffectCell(TEffectObject& Effect, const char* Name, int32_t Number, uint32_t Color,
                    platform::Extended ScaleX, platform::Extended ScaleY,
                    platform::Extended Angle) {
  TEffect& owner = Effect.Owner;
  // Positions are in world space; subtracting Camera gives screen coordinates.
  owner.Cells.DrawCell(Name, Number, platform::VectorSub(Effect.Position, owner.Battle.Camera),
                       draw::BlendAdd, Color, static_cast<float>(ScaleX),
                       static_cast<float>(ScaleY), static_cast<float>(Angle), draw::FilterDefault,
                       true, 0);
}

}  // namespace

TEffect::TEffect(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  using enum TBattleBitmap;
  engine::TDGTextureEx* bomb = LoadBattleTexture(TextureList, Bomb);
  // The bomb texture is a 4 x 4 grid of 64-pixel cells: i = 5 gives x 64 and y 64.
  for (int32_t i = 0; i < 16; ++i) {
    const int32_t x = 64 * (i % 4);
    const int32_t y = 64 * (i / 4);
    Cells.AddCell("Bomb", i, bomb, {x, y, x + 64, y + 64}, {32, 32});
  }
  AddWholeCell(Cells, "Ball", 0, LoadBattleTexture(TextureList, Ball), {16, 16});
  AddWholeCell(Cells, "Ring", 0, LoadBattleTexture(TextureList, Ring0), {32, 32});
  AddWholeCell(Cells, "Ring", 1, LoadBattleTexture(TextureList, Ring1), {32, 32});
  engine::TDGTextureEx* mark = LoadBattleTexture(TextureList, ShotMark);
  // Four 32 x 16 cells in a row, each with its pivot at (24, 8), right of centre.
  for (int32_t i = 0; i < 4; ++i)
    Cells.AddCell("ShotMark", i, mark, {32 * i, 0, 32 * i + 32, 16}, {24, 8});
}

// Each texture is released once, so "Bomb" 0 stands for all 16 bomb cells and "ShotMark" 0 for all
// four.
TEffect::~TEffect() {
  ReleaseCellTexture(TextureList, Cells, "ShotMark", 0);
  ReleaseCellTexture(TextureList, Cells, "Ring", 1);
  ReleaseCellTexture(TextureList, Cells, "Ring", 0);
  ReleaseCellTexture(TextureList, Cells, "Bomb", 0);
  ReleaseCellTexture(TextureList, Cells, "Ball", 0);
  Effects.clear();
}

void TEffect::Start() {
  // Drops any effects left over from the previous battle.
  Effects.clear();
}

void TEffect::Move() {
  MoveObjects(Effects);
}

void TEffect::Draw() {
  DrawObjects(Effects);
}

void TEffect::AddBall(TVector2 Position, TVector2 Velocity, platform::Extended Scale,
                      uint32_t Color) {
  Effects.push_back(std::make_unique<TBall>(*this, Position, Velocity, Scale, Color));
}

void TEffect::AddBomb(TVector2 Position, TVector2 Velocity, platform::Extended Scale) {
  auto bomb = std::make_unique<TBomb>(*this, Position, Velocity, Scale);
  // A random multiple of 2 pi / 65536.
  bomb->Angle = platform::Random(65536) / 65536.0L * platform::TwoPi;
  Effects.push_back(std::move(bomb));
}

void TEffect::AddRing(int32_t Cell, TVector2 Position, platform::Extended GrowX,
                      platform::Extended GrowY, platform::Extended Angle, uint32_t Color,
                      int32_t Life) {
  // The top byte is cleared because TRing::Draw puts its own alpha there.
  Effects.push_back(std::make_unique<TRing>(*this, Cell, Position, GrowX, GrowY, Angle,
                                            Color & 0x00FFFFFF, Life));
}

void TEffect::AddShotMark(TVector2 Position, uint32_t Color, platform::Extended Angle) {
  Effects.push_back(std::make_unique<TShotMark>(*this, Position, Color, Angle));
}

TBall::TBall(TEffect& AOwner, TVector2 APosition, TVector2 AVelocity, platform::Extended AScale,
             uint32_t AColor)
    : TEffectObject(AOwner, APosition), Velocity(AVelocity), Scale(AScale), Color(AColor) {}

void TBall::Move() {
  engine::VectorAddTo(Position, Velocity);
  FollowWorld(*this);
  Count += 1;
  if (Count >= BallLife) Finished = true;
}

void TBall::Draw() {
  // Shrinks linearly from its full scale.
  const platform::Extended scale = (1 - static_cast<platform::Extended>(Count) / BallLife) * Scale;
  DrawEffectCell(*this, "Ball", 0, Color, scale, scale, 0);
}

TBomb::TBomb(TEffect& AOwner, TVector2 APosition, TVector2 AVelocity, platform::Extended AScale)
    : TEffectObject(AOwner, APosition), Velocity(AVelocity), Scale(AScale) {}

void TBomb::Move() {
  engine::VectorAddTo(Position, Velocity);
  FollowWorld(*this);
  Count += 1;
  if (Count >= BombLife) Finished = true;
}

void TBomb::Draw() {
  // Sixteen frames of explosion, each shown twice.
  DrawEffectCell(*this, "Bomb", Count / 2, BombColor, Scale, Scale, Angle);
}

TRing::TRing(TEffect& AOwner, int32_t ACell, TVector2 APosition, platform::Extended AGrowX,
             platform::Extended AGrowY, platform::Extended ARingAngle, uint32_t AColor,
             int32_t ALife)
    : TEffectObject(AOwner, APosition),
      Cell(ACell),
      GrowX(AGrowX),
      GrowY(AGrowY),
      RingAngle(ARingAngle),
      Color(AColor),
      Life(ALife) {}

void TRing::Move() {
  FollowWorld(*this);
  Count += 1;
  if (Count >= Life) Finished = true;
}

void TRing::Draw() {
  // Grows from nothing while its alpha falls from 255 toward 0.
  const auto alpha = static_cast<uint32_t>((Life - Count) * 255 / Life);
  // The drawn size is Count times the growth, so it grows linearly each frame.
  DrawEffectCell(*this, "Ring", Cell, (alpha << 24) | Color, Count * GrowX, Count * GrowY,
                 RingAngle);
}

TShotMark::TShotMark(TEffect& AOwner, TVector2 APosition, uint32_t AColor,
                     platform::Extended AAngle)
    : TEffectObject(AOwner, APosition, AAngle), Color(AColor) {}

void TShotMark::Move() {
  FollowWorld(*this);
  Count += 1;
  if (Count >= ShotMarkLife) Finished = true;
}

void TShotMark::Draw() {
  // Count picks the cell, and the mark is freed at 4, so only cells 0 to 3 are drawn.
  DrawEffectCell(*this, "ShotMark", Count, Color, ShotMarkScale, ShotMarkScale, Angle);
}

}  // namespace game
