/*
 * Moves a sight with the mouse within a box around the fighter. It draws the sight together with
 * an area line centred on the fighter and a bracket ahead of the fighter's heading. Positions are
 * relative to the fighter at the world origin and are shifted to the screen by subtracting the
 * camera. Pulse, stepped in Move, sets the alpha of the line and the bracket. Their base colour
 * shows whether the sight is within 100 pixels of the fighter.
 */
#include "game/GameBattle_Sight.h"

#include "engine/DGTextureList.h"
#include "engine/QDUtility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Fighter.h"
#include "platform/system/Extended.h"

namespace game {

namespace {

// How far the mouse can take the sight from the fighter: a little beyond
// what the camera can show.
constexpr float MinX = -480;
constexpr float MaxX = 479;
constexpr float MinY = -360;
constexpr float MaxY = 359;

constexpr platform::Extended NearSq =
    10000.0L;  // within 100 pixels: the barrier and bank change work
constexpr uint32_t FarColor = 0x3F00FF00;
constexpr uint32_t NearColor = 0x3FFFFF00;
constexpr uint32_t SightColor = 0x7FFFFFFF;

// The bracket's strokes run from 80 to 100 pixels out, 45 degrees either side of the nose.
constexpr float BracketInner = 80;
constexpr float BracketOuter = 100;
constexpr platform::Extended BracketSpread = platform::Pi / 4;

float Clamp(float Value, float Low, float High) {
  if (Value < Low) return Low;
  if (Value > High) return High;
  return Value;
}

}  // namespace

TSight::TSight(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  using enum TBattleBitmap;
  AddWholeCell(Cells, "AreaLine", 0, LoadBattleTexture(TextureList, AreaLine), {100, 100});
  AddWholeCell(Cells, "Sight", 0, LoadBattleTexture(TextureList, Sight), {31, 31});
}

TSight::~TSight() {
  ReleaseCellTexture(TextureList, Cells, "Sight", 0);
  ReleaseCellTexture(TextureList, Cells, "AreaLine", 0);
}

void TSight::Start() {
  Position = {0, -200};
  Pulse.Reset();
}

void TSight::Move() {
  // The sight freezes with the wreck.
  if (Battle.Fighter->Destroyed) return;
  // MouseX and MouseY are added as moves, not used as positions: at X 470, a move of 30 clamps to
  // 479.
  Position.X = Clamp(Position.X + static_cast<float>(Battle.MouseX), MinX, MaxX);
  Position.Y = Clamp(Position.Y + static_cast<float>(Battle.MouseY), MinY, MaxY);
  Pulse.Step();
}

void TSight::Draw() {
  if (Battle.Fighter->Destroyed) return;
  // The pulse is added into the alpha byte on top of the base colours' alpha of 0x3F, so a Count
  // of 10 gives 0x53.
  const uint32_t color = (static_cast<uint32_t>(2 * Pulse.Count) << 24) +
                         (engine::VectorLengthSq(Position) > NearSq ? FarColor : NearColor);
  // The area line is drawn at the fighter, not at the sight.
  Cells.DrawCell("AreaLine", 0, ToScreen({0, 0}), draw::BlendAlpha, color, 1, 1, 0,
                 draw::FilterDefault, true, 0);
  DrawBracket(color);
  Cells.DrawCell("Sight", 0, ToScreen(Position), draw::BlendAlpha, SightColor, 1, 1, 0,
                 draw::FilterDefault, true, 0);
}

void TSight::DrawBracket(uint32_t Color) {
  const platform::Extended heading = Battle.Fighter->Heading;
  const auto at = [this, heading](float Radius, platform::Extended Side) {
    return ToScreen(engine::VectorRotate({Radius, 0}, heading + Side));
  };
  // p1 and p3 are the inner ends of the two strokes, so the third beam joins them into a bracket.
  const TVector2 p1 = at(BracketInner, -BracketSpread);
  const TVector2 p2 = at(BracketOuter, -BracketSpread);
  const TVector2 p3 = at(BracketInner, BracketSpread);
  const TVector2 p4 = at(BracketOuter, BracketSpread);
  Scene.DrawBeam(p1, p2, 1, draw::BlendAlpha, Color, draw::FilterDefault, true, 0);
  Scene.DrawBeam(p3, p4, 1, draw::BlendAlpha, Color, draw::FilterDefault, true, 0);
  Scene.DrawBeam(p1, p3, 1, draw::BlendAlpha, Color, draw::FilterDefault, true, 0);
}

TVector2 TSight::ToScreen(TVector2 World) const {
  return platform::VectorSub(World, Battle.Camera);
}

}  // namespace game
