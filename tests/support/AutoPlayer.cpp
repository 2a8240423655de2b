#include "support/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GameBattle.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"

namespace testing_support {

namespace {

// How far out the sight is put toward a target, and how far it moves a frame.
constexpr float AimDistance = 220;
constexpr float MaxMotion = 40;
// Enemy shots this close make it raise the barrier.
constexpr float DangerDistanceSq = 180.0f * 180.0f;
// The barrier needs the sight within 100 pixels of the ship.
constexpr float BarrierDistance = 40;
// It flies at the nearest ship when no more than this many are left, or
// when the nearest is beyond the bolts' reach.
constexpr int32_t HuntCount = 3;
constexpr float HuntDistanceSq = 800.0f * 800.0f;
// A new heading every this many frames.
constexpr uint32_t FlightLeg = 90;

float LengthSq(platform::TVector2 V) {
  return V.X * V.X + V.Y * V.Y;
}

template <typename List>
void Nearest(const List& Objects, platform::TVector2& Best, float& BestSq) {
  for (const auto& o : Objects) {
    const float d = LengthSq(o->Position);
    if (!o->Finished && d < BestSq) {
      BestSq = d;
      Best = o->Position;
    }
  }
}

template <typename List>
bool AnyWithin(const List& Objects, float DistanceSq) {
  return std::any_of(Objects.begin(), Objects.end(),
                     [&](const auto& o) { return LengthSq(o->Position) < DistanceSq; });
}

int32_t Motion(float Delta) {
  return static_cast<int32_t>(std::lround(std::clamp(Delta, -MaxMotion, MaxMotion)));
}

}  // namespace

TAutoPlayer::TAutoPlayer(uint8_t AGameType, uint64_t ASeed) : GameType(AGameType), State(ASeed) {}

bool TAutoPlayer::WindowActive(bool Active) {
  static_cast<void>(Active);
  return true;  // it never looks away
}

uint32_t TAutoPlayer::NextRandom() {
  State = State * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<uint32_t>(State >> 33);
}

void TAutoPlayer::InputRead(game::TGameMain& GameMain) {
  ++Frame;
  if (GameMain.Mode == game::ModeBattle && LastMode != game::ModeBattle) ++BattlesStarted;
  if (GameMain.Mode == game::ModeTitle && LastMode == game::ModeBattle) ++GamesOver;
  LastMode = GameMain.Mode;
  const run::TFrameInput input =
      GameMain.Mode == game::ModeBattle ? BattleInput(*GameMain.Battle) : TitleInput(GameMain);
  run::ApplyInput(GameMain, input);
}

void TAutoPlayer::FrameEnd(game::TGameMain& GameMain) {
  static_cast<void>(GameMain);
}

run::TFrameInput TAutoPlayer::TitleInput(const game::TGameMain& GameMain) {
  run::TFrameInput input;
  const int32_t cursor = GameMain.Title->Cursor;
  // One push every other frame, down until the cursor is on its item; then a click.
  if (cursor != GameType) {
    input.Pads[0].Y = Frame % 2 == 0 ? 1 : 0;
  } else {
    input.MouseLeft = Frame % 4 == 0;
  }
  return input;
}

run::TFrameInput TAutoPlayer::BattleInput(const game::TGameBattle& Battle) {
  run::TFrameInput input;
  if (Battle.EndCounter != 0) {
    // The game-over screen waits for a release and then a click.
    input.MouseLeft = Frame % 8 < 4;
    return input;
  }
  if (Frame % FlightLeg == 0) {
    FlyX = static_cast<int32_t>(NextRandom() % 3) - 1;
    FlyY = static_cast<int32_t>(NextRandom() % 3) - 1;
  }
  input.Pads[0].X = FlyX;
  input.Pads[0].Y = FlyY;

  if (!Defend) return input;
  platform::TVector2 nearest{0, 0};
  float nearestSq = std::numeric_limits<float>::max();
  Nearest(Battle.Enemy->Enemies0, nearest, nearestSq);
  Nearest(Battle.Enemy->Enemies1, nearest, nearestSq);
  Nearest(Battle.Enemy->Enemies2, nearest, nearestSq);
  // The last few ships of a field, or ones out of the bolts' reach, are hunted down.
  if (Battle.Enemy->Count() <= HuntCount || nearestSq > HuntDistanceSq) {
    if (nearestSq < std::numeric_limits<float>::max()) {
      input.Pads[0].X = (nearest.X > 0) - (nearest.X < 0);
      input.Pads[0].Y = (nearest.Y > 0) - (nearest.Y < 0);
    }
  }
  const platform::TVector2 sight = Battle.Sight->Position;
  const game::TShot& enemyShots = *Battle.EnemyShot;
  const bool danger = AnyWithin(enemyShots.NormalShots, DangerDistanceSq) ||
                      AnyWithin(enemyShots.PowerShots, DangerDistanceSq);
  platform::TVector2 want{0, 0};
  if (danger) {
    want = {BarrierDistance, 0};
    input.MouseLeft = true;
  } else {
    const platform::TVector2 target = nearestSq < std::numeric_limits<float>::max()
                                          ? nearest
                                          : platform::TVector2{AimDistance, 0};
    const float length = std::sqrt(LengthSq(target));
    if (length > 0) want = {target.X / length * AimDistance, target.Y / length * AimDistance};
    // Mostly held fire, with a quick double press now and then for the blaster.
    const uint32_t beat = Frame % 200;
    input.MouseLeft = !(beat >= 120 && beat < 124) && !(beat >= 128 && beat < 132);
  }
  input.MouseX = Motion(want.X - sight.X);
  input.MouseY = Motion(want.Y - sight.Y);
  return input;
}

}  // namespace testing_support
