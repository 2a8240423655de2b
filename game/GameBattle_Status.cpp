/*
 * Draws the gauge window at a fixed screen position from the fighter's shield, energy banks and
 * armour. When the battle's ShotOnly flag is set, a message replaces both energy bars. Pulse,
 * stepped in Move, brightens the pale colour one step for every seven counts. All five cells are
 * cut from the same texture, so the destructor releases it once through Window.
 */
#include "game/GameBattle_Status.h"

#include "engine/DGTextureList.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Fighter.h"

namespace game {

namespace {

constexpr int32_t FullGauge = 10000;
constexpr uint32_t WindowColor = 0xDFFFFFFF;
constexpr uint32_t PaleBase = 0xFFBFFFBF;
constexpr uint32_t PaleStep = 0x00100010;  // red and blue rise together
constexpr uint32_t BlinkGreen = 0xFF7FFF7F;
constexpr uint32_t BlinkWhite = 0xFFFFFFFF;
constexpr uint32_t RestingBankColor = 0xFF7F7FBF;
constexpr uint32_t ErrMsgColor = 0xBFFFFFFF;

float GaugeScale(int32_t Value) {
  // A gauge is drawn as wide as its share of 10000, so 5000 gives half the bar.
  return static_cast<float>(Value) / FullGauge;
}

}  // namespace

TStatus::TStatus(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  engine::TDGTextureEx* texture = LoadBattleTexture(TextureList, TBattleBitmap::Status);
  Cells.AddCell("Window", 0, texture, {0, 0, 107, 46}, {0, 0});
  Cells.AddCell("Shield", 0, texture, {0, 48, 100, 54}, {0, 0});
  Cells.AddCell("Energy", 0, texture, {0, 56, 50, 60}, {0, 0});
  Cells.AddCell("Armor", 0, texture, {112, 48, 120, 56}, {0, 0});
  Cells.AddCell("ErrMsg", 0, texture, {60, 56, 84, 60}, {0, 0});
}

TStatus::~TStatus() {
  ReleaseCellTexture(TextureList, Cells, "Window", 0);
}

void TStatus::Start() {
  Position = {20, 420};
  Pulse.Reset();
}

void TStatus::Move() {
  Pulse.Step();
}

void TStatus::Draw() {
  const TFighter& fighter = *Battle.Fighter;
  const auto k = static_cast<uint32_t>(Pulse.Count / 7);
  // k = 2 turns 0xFFBFFFBF into 0xFFDFFFDF.
  const uint32_t pale = PaleBase + k * PaleStep;
  DrawAt("Window", {0, 0}, WindowColor, 1, draw::FilterPoint);
  uint32_t shieldColor = pale;
  // While the shield waits to recharge its bar blinks, three frames green, three white.
  if (fighter.ShieldDelay != 0) shieldColor = fighter.ShieldDelay % 6 < 3 ? BlinkGreen : BlinkWhite;
  DrawAt("Shield", {4, 11}, shieldColor, GaugeScale(fighter.Shield), draw::FilterDefault);
  if (Battle.ShotOnly) {
    // k, shifted into the top four bits, is added to the message's alpha of 0xBF, so k = 1 gives
    // 0xCF.
    DrawAt("ErrMsg", {56, 28}, (k << 28) + ErrMsgColor, 1, draw::FilterPoint);
  } else {
    // Bank 0 is always the upper bar; the active one pulses.
    const int32_t active = fighter.ActiveBank;
    DrawEnergy(active, pale);
    // The resting bank is 1 - active, which needs ActiveBank to be 0 or 1; at() in DrawEnergy
    // checks the index.
    DrawEnergy(1 - active, RestingBankColor);
  }
  if (fighter.Armor == 1) DrawAt("Armor", {15, 27}, pale, 1, draw::FilterDefault);
}

void TStatus::DrawEnergy(int32_t Bank, uint32_t Color) {
  // Bank 0 sits at Y 26 within the window, and bank 1 at Y 30.
  DrawAt("Energy", {43, static_cast<float>(26 + 4 * Bank)}, Color,
         GaugeScale(Battle.Fighter->Energy.at(static_cast<std::size_t>(Bank))),
         draw::FilterDefault);
}

void TStatus::DrawAt(const char* Cell, TVector2 Offset, uint32_t Color, float ScaleX,
                     uint8_t Filter) {
  Cells.DrawCell(Cell, 0, platform::VectorAdd(Position, Offset), draw::BlendAlpha, Color, ScaleX, 1,
                 0, Filter, true, 0);
}

}  // namespace game
