/*
 * Runs one battle. The constructor builds the parts, and Start resets the shared state and starts
 * each part. Each Frame reads input, then steers the camera, advances the level and spawns waves
 * or runs the stage script while the fighter lives. It then moves every part, tests hits and draws
 * every part in a fixed order. Once the fighter is destroyed, EndCounter drives the game-over
 * sequence: a fade, a wait for the button to be released and then clicked, a closing pause, and a
 * return to the title.
 */
#include "game/GameBattle.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/PrintString.h"
#include "engine/QDJoyControl.h"
#include "engine/QDUtility.h"
#include "engine/SXSceneEx.h"
#include "game/GameBattle_BG.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_HitGrid.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "game/GameBattle_Status.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/system/Extended.h"
#include "platform/system/Fatal.h"

namespace game {

namespace {

constexpr char StageMusic[] = "music/stage";
// Frames per level: with LevelCounter stepping each frame, the level rises every 600 frames.
constexpr int32_t LevelFrames = 600;
constexpr int32_t FirstWaveFrames = 120;

// The game-over sequence, by EndCounter.
constexpr int32_t FadeFirst = 101;
// EndCounter climbs one a frame from 1; the 63 frames from 101 to 163 fade the game-over screen
// in.
constexpr int32_t FadeLast = 163;
constexpr int32_t WaitRelease = 164;
constexpr int32_t WaitClick = 165;
constexpr int32_t Closing = 166;
// The 60 frames from Closing up to Leave draw nothing before the title is selected.
constexpr int32_t Leave = 226;

// Half of a 640 x 480 screen; Camera is always the screen centre minus this.
constexpr TVector2 HalfScreen{320, 240};
// The sight within this squared distance of the fighter is looked at directly.
constexpr platform::Extended NearSightSq = 10000.0L;
// Each frame the centre moves a fifth of the way to its target, so a gap of 100 shrinks to 80,
// then 64, and so on.
constexpr platform::Extended CameraFollow = 0.2L;

constexpr uint32_t LevelColorEndless = 0xFFBFBFFF;
constexpr uint32_t LevelColorScripted = 0xFFBFFFBF;

// Levels 10, 20, ..., 100. In game type 1 UpdateLevel does not step LevelCounter on these levels,
// so the level moves on only when something else brings the count to 0.
bool ScriptedLevel(int32_t Level) {
  return Level >= 10 && Level <= 100 && Level % 10 == 0;
}

// Where the camera centre heads for: the sight itself when it is near, else
// a point on the edge of a 320 x 240 box around the fighter, in the sight's
// direction. The thresholds are the directions of the screen corners.
TVector2 CameraTarget(TVector2 S) {
  // A squared distance of 10000 means within 100 pixels.
  if (engine::VectorLengthSq(S) <= NearSightSq) return S;
  const platform::Extended theta = platform::AngleOfXY(S.X, S.Y);
  // 200 is the half-diagonal of the 320 x 240 box (160 squared plus 120 squared is 200 squared),
  // so where the sectors meet the free coordinate reaches the box corner exactly.
  const platform::Extended c = 200.0L * platform::Cos(theta);
  const platform::Extended s = 200.0L * platform::Sin(theta);
  if (theta > platform::AngleOfXY(320, -240)) return {160.0f, static_cast<float>(s)};
  if (theta > platform::AngleOfXY(-320, -240)) return {static_cast<float>(c), -120.0f};
  if (theta > platform::AngleOfXY(-320, 240)) return {-160.0f, static_cast<float>(s)};
  if (theta > platform::AngleOfXY(320, 240)) return {static_cast<float>(c), 120.0f};
  return {160.0f, static_cast<float>(s)};
}

}  // namespace

TGameBattle::TGameBattle(TGameMain& AGameMain) : TGameMainObject(AGameMain) {
  BG = std::make_unique<TBG>(*this);
  Fighter = std::make_unique<TFighter>(*this);
  Sight = std::make_unique<TSight>(*this);
  Status = std::make_unique<TStatus>(*this);
  Enemy = std::make_unique<TEnemy>(*this);
  Shot = std::make_unique<TShot>(*this);
  EnemyShot = std::make_unique<TShot>(*this);
  Effect = std::make_unique<TEffect>(*this);
  HitGrids = std::make_unique<THitGrids>();
  // Only a present MIDI file is loaded; Start calls Play whether or not the music was loaded.
  if (std::filesystem::exists(std::string(StageMusic) + ".mid")) KbgmPlayer.Load(StageMusic);
}

TGameBattle::~TGameBattle() {
  // The shot managers go before the fighter: a beam clears the fighter's
  // flag when it is freed.
  Effect.reset();
  EnemyShot.reset();
  Shot.reset();
  Enemy.reset();
  Status.reset();
  Sight.reset();
  Fighter.reset();
  BG.reset();
}

void TGameBattle::Start() {
  TGameMainObject::Start();
  GameType = GameMain.Title->SelectedItem();
  // The title starts battles from items 0 and 1 only.
  if (GameType > 1)
    platform::FatalError("battle started with game type " + std::to_string(GameType));
  // A right button held as the battle starts sets ShotOnly for the whole battle.
  ShotOnly = JoyControl.MouseRight;
  LevelCounter.Count = LevelFrames;
  SpawnTimer.Count = FirstWaveFrames;
  EndCounter = 0;
  DirX = DirY = MouseX = MouseY = 0;
  Fire = Button2 = false;
  // Puts the screen centre at world (0, 0), since Camera plus HalfScreen is the centre.
  Camera = {-HalfScreen.X, -HalfScreen.Y};
  Level = 0;
  WaveAngle = 0;
  BG->Start();
  Fighter->Start();
  Sight->Start();
  Status->Start();
  Enemy->Start();
  Shot->Start();
  EnemyShot->Start();
  Effect->Start();
  KbgmPlayer.Play(StageMusic);
}

void TGameBattle::Frame() {
  // From Closing onward nothing is read, moved or drawn; only UpdateEndSequence runs. While the
  // fighter is destroyed but before Closing, the parts still move and draw, but the camera, the
  // level and the spawning stop.
  if (EndCounter < Closing) {
    ReadInput();
    if (!Fighter->Destroyed) {
      UpdateCamera();
      UpdateLevel();
      if (GameType == 0) {
        SpawnWaves();
      } else {
        RunStage();
      }
    }
    BG->Move();
    Fighter->Move();
    Sight->Move();
    Status->Move();
    Enemy->Move();
    Shot->Move();
    EnemyShot->Move();
    Effect->Move();
    HitTest();
    BG->Draw();
    Fighter->Draw();
    Enemy->Draw();
    Shot->Draw();
    EnemyShot->Draw();
    Effect->Draw();
    Sight->Draw();
    Status->Draw();
    DrawGameOver();
    DrawLevel();
  }
  UpdateEndSequence();
}

void TGameBattle::ReadInput() {
  const engine::TPadState pad = JoyControl.GetPad(1);
  DirX = pad.X;
  DirY = pad.Y;
  MouseX = JoyControl.MouseX;
  MouseY = JoyControl.MouseY;
  Fire = JoyControl.MouseLeft;
  Button2 = JoyControl.MouseRight;
}

void TGameBattle::UpdateCamera() {
  const TVector2 centre = platform::VectorAdd(Camera, HalfScreen);
  const TVector2 target = CameraTarget(Sight->Position);
  // Centre (0, 0) and target (100, 0) give a new centre of (20, 0) this frame.
  const TVector2 moved{static_cast<float>(centre.X + (target.X - centre.X) * CameraFollow),
                       static_cast<float>(centre.Y + (target.Y - centre.Y) * CameraFollow)};
  Camera = platform::VectorSub(moved, HalfScreen);
}

void TGameBattle::DrawGameOver() {
  uint32_t shade = 0;
  uint32_t textColor = 0;
  if (EndCounter >= FadeFirst && EndCounter <= FadeLast) {
    // k runs from 1 to 63. The shade's top byte is 2k (2 to 126) over black. The text colour k <<
    // 26 minus 1 keeps the low 24 bits all ones with a top byte of 4k - 1: k = 1 gives 0x03FFFFFF
    // and k = 63 gives 0xFBFFFFFF.
    const auto k = static_cast<uint32_t>(EndCounter - 100);
    shade = (2 * k) << 24;
    textColor = (k << 26) - 1;
  } else if (EndCounter == WaitRelease || EndCounter == WaitClick) {
    shade = 0x80000000;
    textColor = 0xFFFFFFFF;
  } else {
    return;
  }
  // The whole screen, then a band across the middle darkened twice.
  Scene.DrawSprite(nullptr, {0, 0, 660, 500}, {330, 250}, HalfScreen, draw::BlendAlpha, shade, 1, 1,
                   0, draw::FilterDefault, true, 0);
  Scene.DrawSprite(nullptr, {0, 0, 660, 40}, {330, 20}, HalfScreen, draw::BlendAlpha, shade, 1, 1,
                   0, draw::FilterDefault, true, 0);
  PrintString.Print("END OF EPISODE", HalfScreen, 4, draw::BlendAlpha, textColor, 1, 1,
                    draw::FilterDefault, true, 0);
  // DrawGameOver returns early past WaitClick, so this line shows only during the two waits.
  if (EndCounter >= WaitRelease) {
    PrintString.Print("CLICK TO RETURN", {635, 475}, 3, draw::BlendAlpha, 0xFFFFFFFF, 1, 1,
                      draw::FilterDefault, true, 0);
  }
}

void TGameBattle::DrawLevel() {
  const uint32_t color = GameType == 0 ? LevelColorEndless : LevelColorScripted;
  // Width 3 pads level 5 to "LV  5" and cuts level 1234 to "LV234".
  PrintString.Print("LV" + engine::IntToStrWidth(Level, 3), {630, 0}, 1, draw::BlendAlpha, color, 1,
                    1, draw::FilterDefault, true, 0);
}

void TGameBattle::UpdateEndSequence() {
  if (!Fighter->Destroyed) return;
  // The first frame after destruction stops the music and starts the count at 1.
  if (EndCounter == 0) {
    KbgmPlayer.Stop(5);
    EndCounter = 1;
  } else if (EndCounter <= FadeLast) {
    // Stepping from FadeLast lands on WaitRelease.
    ++EndCounter;
  } else if (EndCounter == WaitRelease) {
    // A button still held from the fight must be let go before the click counts.
    if (!Fire) EndCounter = WaitClick;
  } else if (EndCounter == WaitClick) {
    if (Fire) EndCounter = Closing;
  } else if (EndCounter < Leave) {
    // The count runs from Closing to Leave, and the next frame switches to the title.
    ++EndCounter;
  } else {
    SetNextMode(ModeTitle);
  }
}

void TGameBattle::UpdateLevel() {
  // In endless play LevelCounter steps every frame, so after 600 frames it reaches 0 and the level
  // rises.
  if (!(GameType == 1 && ScriptedLevel(Level))) LevelCounter.Step();
  if (LevelCounter.Count == 0) {
    ++Level;
    LevelCounter.Count = LevelFrames;
  }
}

}  // namespace game
