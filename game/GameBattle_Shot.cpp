/*
 * Keeps one side's shots in three owned lists (bolts, power balls and beams) and runs each through
 * Move and Draw, and through the Hit or Cancel that the collision pass calls. Positions are
 * relative to the fighter at the world origin. Each frame a shot adds its own step, subtracts the
 * fighter's velocity, and is finished once it strays past its range. Drawing subtracts the
 * battle's camera. Hits play sounds by index into Sounds, which are loaded in HitSoundFiles order,
 * and add marks, rings, debris and sparks through the battle's effect manager.
 */
#include "game/GameBattle_Shot.h"

#include <cmath>

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "engine/QDUtility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Fighter.h"
#include "platform/system/Extended.h"
#include "platform/system/Random.h"

namespace game {

namespace {

// Shots beyond these squared distances from the fighter are gone for good.
constexpr platform::Extended NormalRangeSq = 1000000.0L;  // 1000 pixels
constexpr platform::Extended PowerRangeSq = 4000000.0L;   // 2000 pixels

// Sounds of the manager, by index.
constexpr std::size_t SoundHit = 0;
constexpr std::size_t SoundBlast = 1;
constexpr std::size_t SoundBeamHit = 2;

// Clearing the top bit lowers a colour's alpha before a bolt leaves its mark: an alpha of 0xFF
// becomes 0x7F, and 0x80 becomes 0.
constexpr uint32_t ShotMarkAlphaMask = 0x7FFFFFFF;
// A beam keeps only its RGB bits, and Draw puts an alpha back on every frame.
constexpr uint32_t RgbMask = 0x00FFFFFF;
constexpr uint32_t OpaqueAlpha = 0xFF000000;

// The blast scatters this many debris explosions.
constexpr int32_t BlastDebris = 32;

// A beam fades for this many frames after its release, then is freed.
constexpr int32_t BeamFadeFrames = 16;
// The beam's sparks: along the axis from 200 to 2000 pixels out, only where
// the camera could show them.
constexpr int32_t SparkFirst = 2;
constexpr int32_t SparkLast = 20;
constexpr float SparkStep = 100;
constexpr float SparkMaxX = 520;
constexpr float SparkMaxY = 440;
// The beam's texture is 64 pixels high.
constexpr platform::Extended BeamTextureHeight = 64.0L;

// Every shot is drawn with additive blending, at its place less the camera, and turned to the
// shot's angle.
void DrawShotCell(TShot& Owner, const char* Name, TVector2 Position, uint32_t Color, float ScaleX,
                  float ScaleY, platform::Extended Angle) {
  Owner.Cells.DrawCell(Name, 0, platform::VectorSub(Position, Owner.Battle.Camera), draw::BlendAdd,
                       Color, ScaleX, ScaleY, static_cast<float>(Angle), draw::FilterDefault, true,
                       0);
}

// Its own speed along its angle.
TVector2 FlightStep(platform::Extended Speed, platform::Extended Angle) {
  // The step is Speed pixels along Angle: Speed 10 at angle 0 gives (10, 0).
  return engine::VectorRotate({static_cast<float>(Speed), 0}, Angle);
}

// One frame of flight: its own step, and the world's motion.
void Fly(TVector2& Position, TVector2 Step, const TGameBattle& Battle) {
  engine::VectorAddTo(Position, Step);
  // Subtracting the fighter's velocity keeps the fighter at the origin, so a shot moving with the
  // same velocity as the fighter stays where it is.
  engine::VectorSubFrom(Position, Battle.Fighter->Velocity);
}

}  // namespace

TShot::TShot(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  using enum TBattleBitmap;
  AddWholeCell(Cells, "NormalShot", 0, LoadBattleTexture(TextureList, Shot), {12, 1});
  AddWholeCell(Cells, "PowerShot", 0, LoadBattleTexture(TextureList, Ball), {16, 16});
  AddWholeCell(Cells, "Blaster", 0, LoadBattleTexture(TextureList, Blaster), {0, 32});
  // Sounds are stored in file order, which is the order that SoundHit, SoundBlast and SoundBeamHit
  // index.
  for (const char* file : HitSoundFiles) {
    Sounds.push_back(WaveDataList.LoadSound(file, ""));
  }
}

// Textures are released in the reverse order of their loading.
TShot::~TShot() {
  ReleaseCellTexture(TextureList, Cells, "Blaster", 0);
  ReleaseCellTexture(TextureList, Cells, "PowerShot", 0);
  ReleaseCellTexture(TextureList, Cells, "NormalShot", 0);
  // Clearing the lists here destroys every beam, and each beam's destructor sets the fighter's
  // AliveFlag back to false.
  NormalShots.clear();
  PowerShots.clear();
  Blasters.clear();
}

void TShot::Start() {
  // Clearing at the start of a battle also frees any beam left over, and that resets its
  // AliveFlag.
  NormalShots.clear();
  PowerShots.clear();
  Blasters.clear();
}

void TShot::Move() {
  MoveObjects(NormalShots);
  MoveObjects(PowerShots);
  MoveObjects(Blasters);
}

void TShot::Draw() {
  DrawObjects(NormalShots);
  DrawObjects(PowerShots);
  DrawObjects(Blasters);
}

void TShot::AddNormalShot(TVector2 Position, uint32_t Color, float Angle, float Speed,
                          int32_t Power) {
  NormalShots.push_back(std::make_unique<TNormalShot>(*this, Position, Color, Angle, Speed, Power));
}

void TShot::AddPowerShot(TVector2 Position, uint32_t Color, float Angle, float Speed, bool Homing,
                         platform::Extended TurnRate, int32_t Power) {
  PowerShots.push_back(
      std::make_unique<TPowerShot>(*this, Position, Color, Angle, Speed, Homing, TurnRate, Power));
}

// The beam is handed back so the fighter can steer and release it. The list owns it, and the
// unique_ptr keeps its address fixed when the vector grows.
TBlaster* TShot::AddBlaster(TVector2 Position, uint32_t Color, float Angle, float Width,
                            int32_t Power, bool& AliveFlag) {
  Blasters.push_back(
      std::make_unique<TBlaster>(*this, Position, Color, Angle, Width, Power, AliveFlag));
  return Blasters.back().get();
}

TNormalShot::TNormalShot(TShot& AOwner, TVector2 APosition, uint32_t AColor,
                         platform::Extended AAngle, platform::Extended ASpeed, int32_t APower)
    : TShotObject(APosition, AAngle, APower, AColor),
      Owner(AOwner),
      Speed(ASpeed),
      Step(FlightStep(ASpeed, AAngle)),
      StepAngle(AAngle),
      StepSpeed(ASpeed) {}

void TNormalShot::Move() {
  // Angle and Speed are public, so the cached step is turned again only when either one differs
  // from the values the step was built with.
  if (Angle != StepAngle || Speed != StepSpeed) {
    Step = FlightStep(Speed, Angle);
    StepAngle = Angle;
    StepSpeed = Speed;
  }
  Fly(Position, Step, Owner.Battle);
  // Past 1000 pixels from the fighter, a bolt ends without a mark or a sound.
  if (engine::VectorLengthSq(Position) > NormalRangeSq) Finished = true;
}

void TNormalShot::Draw() {
  DrawShotCell(Owner, "NormalShot", Position, Color, 1, 1, Angle);
}

void TNormalShot::Hit() {
  // A bolt touching several targets in one pass marks and sounds once.
  if (Finished) return;
  // The mark takes the bolt's colour with the top bit of its alpha cleared.
  Owner.Battle.Effect->AddShotMark(Position, Color & ShotMarkAlphaMask, Angle);
  RestartSound(Owner.Sounds[SoundHit]);
  Finished = true;
}

// A cancelled bolt ends exactly like one that struck.
void TNormalShot::Cancel() {
  Hit();
}

TPowerShot::TPowerShot(TShot& AOwner, TVector2 APosition, uint32_t AColor,
                       platform::Extended AAngle, platform::Extended ASpeed, bool AHoming,
                       platform::Extended ATurnRate, int32_t APower)
    : TShotObject(APosition, AAngle, APower, AColor),
      Owner(AOwner),
      Speed(ASpeed),
      Homing(AHoming),
      TurnRate(ATurnRate) {}

void TPowerShot::Move() {
  // The ball leaves a ring every frame, even while it is blasting.
  Owner.Battle.Effect->AddRing(0, Position, 0.1L, 0.8L, Angle, Color, 10);
  if (Homing) TurnToFighter();
  Fly(Position, FlightStep(Speed, Angle), Owner.Battle);
  if (engine::VectorLengthSq(Position) > PowerRangeSq) Finished = true;
  // The blast hits for two frames, the second time three times as hard.
  if (BlastStage == 1) {
    BlastStage = 2;
    Power *= 3;
  } else if (BlastStage == 2) {
    // After the tripled frame, the ball is gone.
    Finished = true;
  }
}

void TPowerShot::TurnToFighter() {
  // The bearing is the angle from the ball to the fighter, less the ball's course, brought into
  // -Pi..Pi by one wrap. A target at 350 degrees with a course of 10 gives 340, which wraps to
  // -20, so the ball turns by -TurnRate.
  platform::Extended bearing = platform::AngleOfXY(-Position.X, -Position.Y) - Angle;
  if (bearing > platform::Pi) {
    bearing -= platform::TwoPi;
  } else if (bearing < -platform::Pi) {
    bearing += platform::TwoPi;
  }
  // The ball always turns by the full TurnRate, so it can swing past the exact bearing and back.
  if (bearing >= 0) {
    engine::IncAngle(Angle, TurnRate);
  } else {
    engine::DecAngle(Angle, TurnRate);
  }
}

void TPowerShot::Draw() {
  // Once struck, the ball itself is not drawn; only its rings and debris show.
  if (BlastStage != 0) return;
  DrawShotCell(Owner, "PowerShot", Position, Color, 3, 3, Angle);
}

void TPowerShot::Hit() {
  // A second strike during the blast does nothing, so the rings, debris and sound come only once.
  if (BlastStage != 0) return;
  TEffect& effect = *Owner.Battle.Effect;
  effect.AddRing(1, Position, 0.5L, 0.5L, 0, Color, 50);
  for (int32_t i = 0; i < BlastDebris; ++i) {
    // r is the debris's distance from the ball, and k is the angle index that offset is turned by.
    const int32_t r = platform::Random(200);
    const int32_t k = platform::Random(4096);
    const int32_t a = platform::Random(65535);
    const int32_t v = platform::Random(500);
    const int32_t z = platform::Random(40);
    const TVector2 at =
        platform::VectorAdd(Position, platform::RotateByIndex({static_cast<float>(r), 0}, k));
    // Debris flies within a radian either side of the shot's course.
    const TVector2 velocity =
        engine::VectorRotate({static_cast<float>(v / 5.0L), 0}, Angle - 1 + a * 2 / 65535.0L);
    // The debris course runs from Angle - 1 at a = 0 to Angle + 1 at a = 65535. v = 250 gives a
    // speed of 50, and z = 20 gives a last argument of 6.
    effect.AddBomb(at, velocity, z / 10.0L + 4);
  }
  RestartSound(Owner.Sounds[SoundBlast]);
  BlastStage = 1;
}

// Cancelling ends the ball with the plain hit sound and no blast.
void TPowerShot::Cancel() {
  RestartSound(Owner.Sounds[SoundHit]);
  Finished = true;
}

TBlaster::TBlaster(TShot& AOwner, TVector2 APosition, uint32_t AColor, platform::Extended AAngle,
                   platform::Extended AWidth, int32_t APower, bool& AAliveFlag)
    : TShotObject(APosition, AAngle, APower, AColor & RgbMask),
      Owner(AOwner),
      AliveFlag(AAliveFlag),
      Width(AWidth) {
  // The flag is set here and cleared in the destructor, so it is true exactly while this object
  // exists.
  AliveFlag = true;
}

TBlaster::~TBlaster() {
  AliveFlag = false;
}

void TBlaster::Move() {
  if (Active) {
    // While firing, FadeCount flips between 0 and 1 each frame, and Draw widens the beam only on
    // the frames when it is 1.
    FadeCount = 1 - FadeCount;
    // Nineteen sparks are tried each frame, at 200, 300 and so on up to 2000 pixels out.
    for (int32_t i = SparkFirst; i <= SparkLast; ++i) Spark(i);
  } else {
    // Release sets FadeCount to 1, and from there it counts up each frame; the beam is finished on
    // reaching 16.
    FadeCount += 1;
    if (FadeCount >= BeamFadeFrames) Finished = true;
  }
  // The sound timer runs only once Hit has started it.
  if (HitSoundTimer.Count != 0) HitSoundTimer.Step();
}

void TBlaster::Spark(int32_t Step) {
  const platform::Extended halfWidth = Width / 2;
  // x is Step * 100 plus a jitter scaled by half the width, so Step 5 puts the spark around 500
  // pixels out.
  const platform::Extended x = Step * SparkStep + engine::RandomSigned() * halfWidth;
  const platform::Extended y = engine::RandomSigned() * halfWidth;
  // Measured from the fighter, not from the muzzle.
  const TVector2 p = engine::VectorRotate({static_cast<float>(x), static_cast<float>(y)}, Angle);
  // A point 520 or more across, or 440 or more up or down, from the fighter is skipped.
  if (std::fabs(p.X) >= SparkMaxX || std::fabs(p.Y) >= SparkMaxY) return;
  // Both the spark's scale and its speed on each axis grow with the beam's width.
  const platform::Extended scale = engine::RandomUnit() * Width / 200;
  const platform::Extended vx = engine::RandomSigned() * Width / 10;
  const platform::Extended vy = engine::RandomSigned() * Width / 10;
  Owner.Battle.Effect->AddBall(p, {static_cast<float>(vx), static_cast<float>(vy)}, scale, Color);
}

void TBlaster::Draw() {
  if (Active) {
    // Flickers in thickness, more so every other frame.
    const platform::Extended flicker = platform::Random(100) / 500.0L + 0.9L;
    const platform::Extended wide = platform::Random(100) / 200.0L * FadeCount;
    // The texture is 64 pixels high, so with Width 64, flicker 1 and wide 0 it is drawn at its own
    // height.
    DrawShotCell(Owner, "Blaster", Position, Color | OpaqueAlpha, 5,
                 static_cast<float>((flicker + wide) * Width / BeamTextureHeight), Angle);
  } else {
    // Stretches, thins and fades until it is freed.
    const auto alpha = static_cast<uint32_t>(16 * (BeamFadeFrames - FadeCount) - 1);
    DrawShotCell(Owner, "Blaster", Position, (alpha << 24) | (Color & RgbMask), 20,
                 static_cast<float>(Width / BeamTextureHeight / FadeCount), Angle);
  }
}

void TBlaster::Hit() {
  // However many targets the beam touches, its hit sound waits out a full cycle.
  if (HitSoundTimer.Count != 0) return;
  // Setting Count to 1 starts the timer that Move steps, and a new sound can play only once Count
  // is back to 0.
  HitSoundTimer.Count = 1;
  RestartSound(Owner.Sounds[SoundBeamHit]);
}

void TBlaster::Cancel() {
  // A cancelled beam only sounds; it keeps firing.
  Hit();
}

void TBlaster::Release() {
  // Release leaves the beam in its list, and Move counts FadeCount up from here.
  Active = false;
  FadeCount = 1;
}

}  // namespace game
