/*
 * Runs the enemy ships of a battle. TEnemy loads their textures and sounds, keeps one list per
 * kind, and each frame moves and then draws every list in the order 0, 1, 2. Positions are
 * relative to the player's fighter, which sits at the origin. Each ship therefore steers and flies
 * along its Heading, then shifts by the fighter's velocity. The three kinds share the helpers
 * above for steering, drawing, sounds and wreck effects, and each one reports its aim to the radar
 * marker through AimState. A ship whose HitPoints reach zero spawns its explosion effects once and
 * sets Finished, after which its Move and Damage do nothing.
 */
#include "game/GameBattle_Enemy.h"

#include <cmath>
#include <cstddef>

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "engine/QDUtility.h"
#include "engine/Utility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace game {

namespace {

// Ships this far away or more show no marker at the screen edge.
constexpr platform::Extended RadarRange = 2000;
// A cruiser fires within 1200 pixels and turns freely beyond them.
constexpr platform::Extended CruiserRangeSq = 1440000;

// Blue while it is not aiming, yellow while it aims or reloads, red as it fires.
uint32_t RadarColor(uint8_t AimState) {
  switch (AimState) {
    case 1:
      return 0xFFFFFF00;
    case 2:
      return 0xFFFF0000;
    default:
      return 0xFF0000FF;
  }
}

// Cruising speed over the 800-frame cycle: full, easing down to half, half,
// then easing back up.
platform::Extended CycleSpeed(const engine::TCounter& Cycle, platform::Extended Base) {
  // The four pieces join without a jump for counts 0..799. With Base 6, t = 400 gives (1 - 50/200)
  // * 6 = 4.5, t = 450 gives 3, and t = 750 gives (50/200 + 0.5) * 6 = 4.5 again.
  const auto t = static_cast<platform::Extended>(Cycle.Count);
  if (t < 350) return Base;
  if (t < 450) return (1 - (t - 350) / 200) * Base;
  if (t < 700) return Base / 2;
  return ((t - 700) / 200 + 0.5L) * Base;
}

// Turns the ship Rate toward the fighter; the bearing before the turn.
platform::Extended SteerToFighter(TEnemyObject& Ship, platform::Extended Rate) {
  // The bearing lies in -Pi..Pi, so its sign picks the shorter way round. A ship exactly on target
  // (0) still turns by Rate, so it swings slightly past and then back.
  const platform::Extended b = Ship.BearingToFighter();
  if (b >= 0) {
    engine::IncAngle(Ship.Heading, Rate);
  } else {
    engine::DecAngle(Ship.Heading, Rate);
  }
  // Callers use this pre-turn value both to judge lock and to gate firing.
  return b;
}

TVector2 ScreenPosition(const TEnemyObject& Ship, TVector2 World) {
  // The fighter sits at the world origin, so subtracting the camera gives screen coordinates.
  return platform::VectorSub(World, Ship.Owner.Battle.Camera);
}

void DrawShip(TEnemyObject& Ship, int32_t Number) {
  // Number picks the kind's texture cell loaded in the TEnemy constructor; the sprite is rotated
  // by Heading at scale 1.
  Ship.Owner.Cells.DrawCell("Enemy", Number, ScreenPosition(Ship, Ship.Position), draw::BlendAlpha,
                            0xFFFFFFFF, 1, 1, static_cast<float>(Ship.Heading), draw::FilterDefault,
                            true, 0);
}

// The world flows past the fighter.
void MoveWithWorld(TEnemyObject& Ship) {
  // Without this shift every ship would keep its place while the fighter flies. It runs after the
  // ship's own step in each Move.
  engine::VectorSubFrom(Ship.Position, Ship.Owner.Battle.Fighter->Velocity);
}

void PlaySound(const TEnemyObject& Ship, int32_t Index) {
  // Index must be below the number of EnemySoundFiles; the kinds use 0 to 6.
  RestartSound(Ship.Owner.Sounds[static_cast<std::size_t>(Index)]);
}

// A white ring of random proportions and angle where the ship blew up.
void AddDebrisRing(TEnemyObject& Ship) {
  // Random(5) gives 0..4, so each axis grows by 0.5 to 0.9; the ring lives 20 frames.
  const platform::Extended growX = platform::Random(5) / 10.0L + 0.5L;
  const platform::Extended growY = platform::Random(5) / 10.0L + 0.5L;
  Ship.Owner.Battle.Effect->AddRing(0, Ship.Position, growX, growY, engine::RandomAngle(), 0xFFFFFF,
                                    20);
}

// Explosions flung from the wreck up to Spread - 1 pixels a frame faster.
void AddDebrisBombs(TEnemyObject& Ship, int32_t Count, TVector2 Velocity, int32_t Spread) {
  for (int32_t i = 0; i < Count; ++i) {
    // push is 0..Spread-1 and the direction is one of 4096 indices. Each bomb's velocity is the
    // wreck's velocity plus a kick of random size and direction, and all of them start at the
    // wreck's position with scale 3.
    const auto push = static_cast<float>(platform::Random(Spread));
    const int32_t direction = platform::Random(4096);
    const TVector2 scatter = platform::RotateByIndex({push, 0}, direction);
    Ship.Owner.Battle.Effect->AddBomb(Ship.Position, platform::VectorAdd(Velocity, scatter), 3.0L);
  }
}

}  // namespace

TEnemy::TEnemy(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  using enum TBattleBitmap;
  // Each cell's point is the sprite's pivot in pixels. Cell numbers match the Number that each
  // kind passes to DrawShip.
  AddWholeCell(Cells, "Enemy", 0, LoadBattleTexture(TextureList, Enemy0), {11, 17.5f});
  AddWholeCell(Cells, "Enemy", 1, LoadBattleTexture(TextureList, Enemy1), {10, 20.5f});
  AddWholeCell(Cells, "Enemy", 2, LoadBattleTexture(TextureList, Enemy2), {26, 22.5f});
  AddWholeCell(Cells, "Enemy", 3, LoadBattleTexture(TextureList, Enemy3), {14, 14});
  AddWholeCell(Cells, "Radar", 0, LoadBattleTexture(TextureList, Radar), {32, 8});
  AddWholeCell(Cells, "Ball", 0, LoadBattleTexture(TextureList, Ball), {16, 16});
  // Sounds keeps EnemySoundFiles' order, since every PlaySound call picks its sound by position.
  for (const char* file : EnemySoundFiles) Sounds.push_back(WaveDataList.LoadSound(file, ""));
}

TEnemy::~TEnemy() {
  // Releases the textures loaded by the constructor, in reverse order, before the ship lists are
  // emptied.
  ReleaseCellTexture(TextureList, Cells, "Ball", 0);
  ReleaseCellTexture(TextureList, Cells, "Radar", 0);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 3);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 2);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 1);
  ReleaseCellTexture(TextureList, Cells, "Enemy", 0);
  Enemies0.clear();
  Enemies1.clear();
  Enemies2.clear();
}

void TEnemy::Start() {
  // A new battle starts with no enemies; the loaded textures and sounds are kept.
  Enemies0.clear();
  Enemies1.clear();
  Enemies2.clear();
}

void TEnemy::Move() {
  MoveObjects(Enemies0);
  MoveObjects(Enemies1);
  MoveObjects(Enemies2);
}

void TEnemy::Draw() {
  DrawObjects(Enemies0);
  DrawObjects(Enemies1);
  DrawObjects(Enemies2);
}

void TEnemy::AddEnemy(int32_t Kind, TVector2 Position, platform::Extended Heading) {
  switch (Kind) {
    case 0:
      // Each ship keeps this TEnemy as Owner and reaches its cells, sounds and the battle through
      // it.
      Enemies0.push_back(std::make_unique<TEnemy0>(*this, Position, Heading));
      break;
    case 1:
      Enemies1.push_back(std::make_unique<TEnemy1>(*this, Position, Heading));
      break;
    case 2:
      Enemies2.push_back(std::make_unique<TEnemy2>(*this, Position, Heading));
      break;
    default:
      break;
  }
}

int32_t TEnemy::Count() const {
  return static_cast<int32_t>(Enemies0.size() + Enemies1.size() + Enemies2.size());
}

// ---------------------------------------------------------------------------
// What every kind shares

platform::Extended TEnemyObject::BearingToFighter() const {
  // AngleOfXY of the negated position is the direction from the ship to the fighter at the origin.
  // Subtracting Heading and wrapping once gives -Pi..Pi. For a ship at (100, 0) with Heading Pi/2,
  // the direction is Pi and the bearing is Pi/2.
  platform::Extended b = platform::AngleOfXY(-Position.X, -Position.Y) - Heading;
  if (b > platform::Pi) {
    b -= platform::TwoPi;
  } else if (b < -platform::Pi) {
    b += platform::TwoPi;
  }
  return b;
}

void TEnemyObject::DrawRadar() {
  const TVector2 camera = Owner.Battle.Camera;
  const TVector2 screen = platform::VectorSub(Position, camera);
  const platform::Extended dist = platform::VectorLength(Position);
  if (dist >= RadarRange) return;
  // The marker shrinks with distance: at 1000 pixels the scale is (2000 - 1000) / 2000 = 0.5.
  const auto scale = static_cast<float>((RadarRange - dist) / RadarRange);
  const uint32_t color = RadarColor(AimState);
  const platform::Extended x = Position.X;
  const platform::Extended y = Position.Y;
  // The marker's angle is worked out only for a ship that gets one.
  auto mark = [&](platform::Extended MarkX, platform::Extended MarkY) {
    // The marker points along the direction from the fighter to the ship.
    const auto angle = static_cast<float>(platform::AngleOfXY(Position.X, Position.Y));
    Owner.Cells.DrawCell("Radar", 0, {static_cast<float>(MarkX), static_cast<float>(MarkY)},
                         draw::BlendAlpha, color, scale, scale, angle, draw::FilterDefault, true,
                         0);
  };
  // Where the line from the fighter through the ship leaves the screen; near
  // a corner both of its edges may take a marker.
  if (screen.X < 0) {
    // The line from the origin through the ship meets the screen's left edge at world X =
    // camera.X. Its Y there is y / x * camera.X, and subtracting camera.Y gives screen Y. The
    // other three edges follow the same rule with X = camera.X + 640, Y = camera.Y and Y =
    // camera.Y + 480, for a 640 by 480 screen.
    const platform::Extended edgeY = y / x * camera.X - camera.Y;
    // A crossing outside 0..479 belongs to another edge and is left to that edge's test.
    if (edgeY >= 0 && edgeY <= 479) mark(0, edgeY);
  }
  if (screen.X > 639) {
    const platform::Extended edgeY = y / x * (camera.X + 640.0L) - camera.Y;
    if (edgeY >= 0 && edgeY <= 479) mark(639, edgeY);
  }
  if (screen.Y < 0) {
    const platform::Extended edgeX = x / y * camera.Y - camera.X;
    if (edgeX >= 0 && edgeX <= 639) mark(edgeX, 0);
  }
  if (screen.Y > 479) {
    const platform::Extended edgeX = x / y * (camera.Y + 480.0L) - camera.X;
    if (edgeX >= 0 && edgeX <= 639) mark(edgeX, 479);
  }
}

// ---------------------------------------------------------------------------
// Kind 0: the fast fighter

TEnemy0::TEnemy0(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading)
    : TEnemyObject(AOwner, APosition, AHeading, 3000) {}

void TEnemy0::Move() {
  if (Finished) return;
  // Turns 0.01 radian a frame. b is the bearing before this turn, used for both lock and firing.
  const platform::Extended b = SteerToFighter(*this, 0.01L);
  // Speed follows the 800-frame cycle from 6 down to 3 and back.
  Speed = CycleSpeed(SpeedCycle, 6);
  // Staying on target builds up speed; looking away wears it off again.
  if (platform::Fabs(b) >= 0.08L) {
    // LockTime falls by 1 a frame while off target, stopping at 0, and rises to at most 1000 while
    // on target.
    engine::ApproachZero(LockTime, 1);
  } else if (LockTime < 1000) {
    ++LockTime;
  }
  SpeedCycle.Step();
  // step = (LockTime / 3000 + 1) * Speed. At full lock 1000 and Speed 6 the ship moves 8 pixels a
  // frame; with no lock it moves 6.
  const auto step = static_cast<float>((LockTime / 3000.0L + 1) * Speed);
  engine::VectorAddTo(Position, engine::VectorRotate({step, 0}, Heading));
  MoveWithWorld(*this);
  ControlFire(b);
}

void TEnemy0::ControlFire(platform::Extended Bearing) {
  // More than 0.08 radian off target, the aim is lost, and the first bolt after regaining it waits
  // 60 frames.
  if (platform::Fabs(Bearing) > 0.08L) {
    AimState = 0;
    FireTimer.Count = 60;
  } else if (FireTimer.Count != 0 || engine::VectorLengthSq(Position) >= 1000000) {
    AimState = 1;
    FireTimer.Step();
  } else {
    AimState = 2;
    // spread runs from 0 to just under 0.02 * TwoPi, about 0.126 radian. Bolts therefore leave
    // between Heading - 0.01 and about Heading + 0.116.
    const platform::Extended spread = platform::Random(4096) * 0.02L * platform::TwoPi / 4096;
    Owner.Battle.EnemyShot->AddNormalShot(Position, 0xFFFFFF00,
                                          static_cast<float>(Heading - 0.01L + spread), 20, 300);
    PlaySound(*this, 0);
    FireTimer.Count = 3;
  }
}

void TEnemy0::Draw() {
  DrawShip(*this, 0);
  DrawRadar();
}

void TEnemy0::Damage(int32_t Amount) {
  if (Finished) return;
  HitPoints -= Amount;
  if (HitPoints > 0) return;
  // The wreck keeps moving at the cruise Speed along Heading; the lock bonus is left out.
  const TVector2 velocity = engine::VectorRotate({static_cast<float>(Speed), 0}, Heading);
  Owner.Battle.Effect->AddBomb(Position, velocity, 2.0L);
  AddDebrisRing(*this);
  PlaySound(*this, 4);
  Finished = true;
}

// ---------------------------------------------------------------------------
// Kind 1: the gunship

TEnemy1::TEnemy1(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading)
    : TEnemyObject(AOwner, APosition, AHeading, 4000) {}

void TEnemy1::Move() {
  if (Finished) return;
  // Steering runs every frame in every phase, so the gun keeps tracking the fighter while it
  // charges.
  const platform::Extended b = SteerToFighter(*this, 0.01L);
  engine::VectorAddTo(Position, Drift);
  // Drift decays by 5% a frame: a kick of 20 gives 19, then 18.05, and adds up to just under 400
  // pixels over the 100 drifting frames.
  Drift = {static_cast<float>(Drift.X * 0.95L), static_cast<float>(Drift.Y * 0.95L)};
  // Phase drives the behaviour. Once 99 is stepped to 100, or 1299 to 1300, the next frame falls
  // to the else branch and returns to deciding.
  if (Phase == 0) {
    Decide(b);
  } else if (Phase >= 1 && Phase <= 99) {
    ++Phase;
  } else if (Phase >= 1000 && Phase <= 1079) {
    Charge();
  } else if (Phase == 1080) {
    FirePowerShot();
  } else if (Phase >= 1081 && Phase <= 1299) {
    ++Phase;
  } else {
    Phase = 0;  // the end of a drift or of the rest after a shot
  }
  MoveWithWorld(*this);
}

void TEnemy1::Decide(platform::Extended Bearing) {
  AimState = 0;
  if (engine::VectorLengthSq(Position) > 1000000) {
    // Too far to fight: rush straight at the fighter.
    Heading = engine::AddAngle(engine::VectorAngle(Position), platform::Pi);
    // Phase stays 0, so the next frame decides again. The ship keeps closing 20 pixels a frame
    // until it is within 1000 pixels (1000000 squared).
    engine::VectorAddTo(Position, engine::VectorRotate({20, 0}, Heading));
  } else if (platform::Fabs(Bearing) > platform::Pi / 6) {
    Drift = platform::RotateByIndex({20, 0}, platform::Random(4096));
    Phase = 1;
  } else {
    Phase = 1000;
  }
}

void TEnemy1::Charge() {
  // The radar colour flickers every frame: even phases show aiming (1), odd phases firing (2).
  AimState = Phase % 2 == 0 ? 1 : 2;
  // At phases 1000, 1020, 1040 and 1060 a charge sound plays and a ring appears at the gun, four
  // in all.
  if (Phase % 20 == 0) {
    PlaySound(*this, 1);
    Owner.Battle.Effect->AddRing(1, GunPosition(), 0.1L, 0.5L, Heading, 0xBFBFFF, 20);
  }
  ++Phase;
}

void TEnemy1::FirePowerShot() {
  AimState = 1;
  // The power shot leaves from the ship's centre at the current Heading, which kept tracking
  // during the charge. Then 220 frames of rest follow.
  Owner.Battle.EnemyShot->AddPowerShot(Position, 0xFFFFFF7F, static_cast<float>(Heading), 40, false,
                                       0, 1000);
  PlaySound(*this, 2);
  Phase = 1081;
}

TVector2 TEnemy1::GunPosition() const {
  // 14 pixels ahead of the centre along Heading.
  return platform::VectorAdd(Position, engine::VectorRotate({14, 0}, Heading));
}

void TEnemy1::Draw() {
  DrawShip(*this, 1);
  if (Phase >= 1000 && Phase <= 1079) {
    // The charge flickers at the gun.
    const auto scaleX = static_cast<float>(platform::Random(10) / 10.0L);
    const auto scaleY = static_cast<float>(platform::Random(10) / 10.0L);
    Owner.Cells.DrawCell("Ball", 0, ScreenPosition(*this, GunPosition()), draw::BlendAdd,
                         0xFFBFBFFF, scaleX, scaleY, static_cast<float>(Heading),
                         draw::FilterDefault, true, 0);
  }
  DrawRadar();
}

void TEnemy1::Damage(int32_t Amount) {
  if (Finished) return;
  HitPoints -= Amount;
  if (HitPoints > 0) return;
  // The wreck moves at the drift's remaining speed, but along Heading rather than the drift's
  // direction.
  const TVector2 velocity = engine::VectorRotate({platform::VectorLength(Drift), 0}, Heading);
  Owner.Battle.Effect->AddBomb(Position, velocity, 4.0L);
  // Eight extra bombs scatter up to 9 pixels a frame faster, and two rings of random shape follow.
  AddDebrisBombs(*this, 8, velocity, 10);
  AddDebrisRing(*this);
  AddDebrisRing(*this);
  PlaySound(*this, 5);
  Finished = true;
}

// ---------------------------------------------------------------------------
// Kind 2: the cruiser

TEnemy2::TEnemy2(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading)
    : TEnemyObject(AOwner, APosition, AHeading, 20000) {}

void TEnemy2::Move() {
  if (Finished) return;
  // d is the squared distance from the fighter; CruiserRangeSq is 1200 squared.
  const platform::Extended d = engine::VectorLengthSq(Position);
  const platform::Extended b = BearingToFighter();
  // A cruiser that has overshot flies on until it has room to come about.
  if (d >= CruiserRangeSq || platform::Fabs(b) <= platform::Pi / 2) SteerToFighter(*this, 0.008L);
  Speed = CycleSpeed(SpeedCycle, 4);
  // Lock grows to 500 while the fighter is within 90 degrees ahead and shrinks while it is behind.
  if (platform::Fabs(b) < platform::Pi / 2 && LockTime < 500) ++LockTime;
  if (platform::Fabs(b) >= platform::Pi / 2) engine::ApproachZero(LockTime, 1);
  SpeedCycle.Step();
  // step = (LockTime / 300 + 1) * Speed. Full lock at 500 gives 8/3 times the speed, about 10.7
  // pixels a frame at Speed 4.
  const auto step = static_cast<float>((LockTime / 300.0L + 1) * Speed);
  engine::VectorAddTo(Position, engine::VectorRotate({step, 0}, Heading));
  MoveWithWorld(*this);
  // Exhaust is added every frame, after the ship's own step and the world shift.
  AddExhaust();
  ControlFire(b);
}

void TEnemy2::AddExhaust() {
  const int32_t s = platform::Random(10);
  const int32_t h = platform::Random(20);
  const int32_t j = platform::Random(20);
  // The velocity points backward: -2 to -3.9 pixels along the ship and -1 to 0.9 across it,
  // rotated into world space. The scale is 0.1 to 1.0.
  const TVector2 velocity = engine::VectorRotate(
      {static_cast<float>(-2 - h / 10.0L), static_cast<float>(j / 10.0L - 1)}, Heading);
  Owner.Battle.Effect->AddBall(Position, velocity, s / 10.0L + 0.1L, 0xAF7F7FFF);
}

void TEnemy2::ControlFire(platform::Extended Bearing) {
  // Fires only within 0.3 radian of the fighter; outside that, the 60-frame delay is rearmed.
  if (platform::Fabs(Bearing) > 0.3L) {
    AimState = 0;
    FireTimer.Count = 60;
  } else if (FireTimer.Count != 0 || engine::VectorLengthSq(Position) >= CruiserRangeSq) {
    AimState = 1;
    FireTimer.Step();
  } else {
    AimState = 2;
    // l runs from 0.2 down to just above -0.2. The two bolts use +l and -l, so they spread
    // symmetrically about Heading.
    const platform::Extended l = 0.2L - platform::Random(65536) * 0.4L / 65536;
    FireBolt(l);
    FireBolt(-l);
    PlaySound(*this, 3);
    FireTimer.Count = 2;
  }
}

void TEnemy2::FireBolt(platform::Extended Spread) {
  const TVector2 muzzle = platform::VectorAdd(
      Position, engine::VectorRotate({15, 0}, engine::AddAngle(5 * Spread, Heading)));
  Owner.Battle.EnemyShot->AddNormalShot(
      muzzle, 0xFFFF7F3F, static_cast<float>(engine::AddAngle(Spread, Heading)), 25, 300);
}

void TEnemy2::Draw() {
  DrawShip(*this, 2);
  DrawRadar();
}

void TEnemy2::Damage(int32_t Amount) {
  if (Finished) return;
  HitPoints -= Amount;
  if (HitPoints > 0) return;
  // As with kind 0, the wreck carries the cruise Speed along Heading.
  const TVector2 velocity = engine::VectorRotate({static_cast<float>(Speed), 0}, Heading);
  Owner.Battle.Effect->AddBomb(Position, velocity, 6.0L);
  // Sixteen bombs scatter up to 29 pixels a frame faster.
  AddDebrisBombs(*this, 16, velocity, 30);
  AddDebrisRing(*this);
  AddDebrisRing(*this);
  // A third, larger ring grows 1.0 to 1.9 per axis and lives 30 frames.
  const platform::Extended growX = platform::Random(10) / 10.0L + 1;
  const platform::Extended growY = platform::Random(10) / 10.0L + 1;
  Owner.Battle.Effect->AddRing(0, Position, growX, growY, engine::RandomAngle(), 0xFFFFFF, 30);
  PlaySound(*this, 6);
  Finished = true;
}

}  // namespace game
