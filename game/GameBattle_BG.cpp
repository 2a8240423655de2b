#include "game/GameBattle_BG.h"

#include <array>
#include <cmath>

#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "platform/system/Extended.h"
#include "platform/system/Random.h"

namespace game {

namespace {

// The field spans 980 x 740 around the fighter, more than the camera ever shows.
constexpr float HalfWidth = 490;
constexpr float HalfHeight = 370;
constexpr platform::Extended StarSpeed = 20.0L;  // the near layer; the far one moves half as fast
constexpr uint32_t ClockPeriod = 100000;
constexpr uint32_t StartClock = 25000;  // a quarter turn: the stars fall straight down

// Back in from the opposite side once past an edge; exactly on it stays.
float Wrap(float Value, float Half) {
  if (Value < -Half) return Value + 2 * Half;
  if (Value > Half - 1) return Value - 2 * Half;
  return Value;
}

}  // namespace

TBG::TBG(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  engine::TDGTextureEx* texture = LoadBattleTexture(TextureList, TBattleBitmap::Star);
  for (int32_t i = 0; i < StarCellCount; ++i)
    Cells.AddCell("Star", i, texture, {16 * i, 0, 16 * i + 16, 16}, {8, 8});
  // Scattered once; every battle reuses the field.
  for (int i = 0; i < StarCount; ++i) {
    Stars[i].X = static_cast<float>(platform::Random(980) - 490);
    Stars[i].Y = static_cast<float>(platform::Random(740) - 370);
    StarKinds[i] = platform::Random(StarCellCount);
  }
}

TBG::~TBG() {
  ReleaseCellTexture(TextureList, Cells, "Star", 0);
}

void TBG::Start() {
  Clock.Count = StartClock;
}

void TBG::Move() {
  const platform::Extended phi =
      static_cast<platform::Extended>(Clock.Count) / ClockPeriod * platform::TwoPi;
  const platform::Extended dx = platform::Cos(phi) * StarSpeed;
  const platform::Extended dy = platform::Sin(phi) * StarSpeed;
  // Each layer's step, worked out once a frame rather than once a star.
  std::array<platform::Extended, 2> stepX{}, stepY{};
  for (int layer = 1; layer <= 2; ++layer) {
    stepX[layer - 1] = dx / layer;
    stepY[layer - 1] = dy / layer;
  }
  for (int i = 0; i < StarCount; ++i) {
    const int layer = i % 2 + 1;
    TVector2& star = Stars[i];
    star.X = Wrap(static_cast<float>(star.X + stepX[layer - 1]), HalfWidth);
    star.Y = Wrap(static_cast<float>(star.Y + stepY[layer - 1]), HalfHeight);
  }
  Clock.Step();
}

void TBG::Draw() {
  // Every star is one of four cells: each looked up once a frame, not once a star.
  std::array<const engine::TDGTexName*, StarCellCount> cells{};
  for (int32_t i = 0; i < StarCellCount; ++i) cells[i] = Cells.Find("Star", i);
  for (int i = 0; i < StarCount; ++i) {
    Cells.DrawCell(cells[StarKinds[i]], platform::VectorSub(Stars[i], Battle.Camera),
                   draw::BlendAdd, 0xFFFFFFFF, 1, 1, 0, draw::FilterDefault, true, 0);
  }
}

}  // namespace game
