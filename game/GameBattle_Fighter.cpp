/*
 * Runs the player's ship, which stays at the world origin while the world scrolls past by its
 * Velocity. Each Move, in order, refills the shield and the resting energy bank, sets Velocity and
 * Heading from the direction keys and the sight, then runs the weapon chosen by WeaponState: 0
 * idle, 1 bolt volleys, 2 blaster charge and beam, 3 barrier. Phase is one counter shared by all
 * the weapons, and each weapon sets it on entry. Energy holds two banks: ActiveBank pays for the
 * blaster and the barrier while the other one recharges, and Button2 swaps them. Damage drains the
 * shield first, then the spare armour, then destroys the ship.
 */
#include "game/GameBattle_Fighter.h"

#include <cmath>
#include <cstddef>

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "engine/QDUtility.h"
#include "engine/Utility.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace game {

namespace {

// Indices into Sounds, numbered as FighterSoundFiles lists them.
enum : std::size_t {
  SoundRecover,
  SoundBankFull,
  SoundChange,
  SoundShield,
  SoundArmorLost,
  SoundDestroyed,
  SoundVolley,
  SoundBarrierUp,
  SoundBarrierHold,
  SoundCharge,
  SoundBeam,
  SoundBeamHold,
};

constexpr int32_t Full = 10000;  // a full shield and a full bank
constexpr float Speed = 6;
constexpr platform::Extended NearSq = 10000.0L;  // the sight within 100 pixels

constexpr int32_t ShieldGain = 50;
constexpr int32_t ShieldGainImmune = 40;  // also what each such frame takes off the immunity
constexpr int32_t ShieldDelayAfterHit = 120;
constexpr int32_t ImmunityAfterArmor = 10000;  // 250 recovering frames
// A resting bank fills from empty in 500 frames at 20 a frame. Once the ship has sat still and
// unarmed for 75 frames, the rate is 40 and filling takes 250.
constexpr int32_t BankGain = 20;
constexpr int32_t BankGainIdle = 40;
constexpr int32_t IdleFramesForFastGain = 75;

constexpr int32_t DoublePressFrames = 10;
// The blaster charge spends 40 on each of 24 frames, 960 in all, so 1000 covers it.
constexpr int32_t BlasterNeeds = 1000;
// The barrier needs 100 more than its entry cost, enough for its first hold frame.
constexpr int32_t BarrierNeeds = 1100;
constexpr int32_t BarrierCost = 1000;
constexpr int32_t BarrierHoldCost = 100;
constexpr int32_t BlasterFrameCost = 40;

// Blaster phases: the charge runs 1..24, the beam fires at 25 and is held over 26..31.
constexpr int32_t ChargeRingPhase = 17;
constexpr int32_t BeamPhase = 25;
constexpr int32_t HoldFirst = 26;
constexpr int32_t HoldEnd = 32;
constexpr float BeamWidth = 300;
constexpr int32_t BeamPower = 300;

constexpr uint32_t BoltColor = 0xFF00FF00;
constexpr float BoltSpeed = 30;
constexpr int32_t BoltPower = 300;
constexpr uint32_t FireLightColor = 0xFFCFFFCF;
constexpr uint32_t ThrustColor = 0xFFAF3F;

const TVector2 Origin{0, 0};
const TVector2 Muzzle{20, 0};
const TVector2 Nose{12, 0};

// One bolt of a volley: where it leaves the ship (x forward) and how far it
// turns off the heading.
struct TBolt {
  TVector2 Offset;
  platform::Extended Turn;
};
// Volley A goes out on Phase 6 and volley B on Phase 7. The outer two bolts of each volley angle
// 0.1 radian outward.
constexpr TBolt VolleyA[] = {
    {{6, 0}, 0}, {{4, -4}, 0}, {{4, 4}, 0}, {{-12, -16}, -0.1L}, {{-12, 16}, 0.1L}};
constexpr TBolt VolleyB[] = {
    {{6, 0}, 0}, {{3, -7}, 0}, {{3, 7}, 0}, {{-11, -20}, -0.1L}, {{-11, 20}, 0.1L}};

// A bank's charge shows in three colours: low, middle and high.
int BankBand(int32_t Energy) {
  // Energy 0..3333 is low, 3334..6666 middle and 6667 up high, so 5000 gives band 1.
  if (Energy < 3334) return 0;
  if (Energy < 6667) return 1;
  return 2;
}
// Each colour table is indexed by BankBand's result, 0..2.
constexpr uint32_t BankColors[] = {0xFFFF7F7F, 0xFFFFFF7F, 0xFF7F7FFF};
constexpr uint32_t ChargeGlowColors[] = {0xBFFF7F7F, 0xBFFFFF7F, 0xBF7F7FFF};
constexpr uint32_t BarrierRGB[] = {0xFF7F7F, 0xFFFF7F, 0x7F7FFF};

// The thrust ring lies across the direction of flight; k = DirY * 3 + DirX.
platform::Extended ThrustRingAngle(int32_t K) {
  // With DirX and DirY each -1, 0 or 1, K runs -4..4, and opposite directions give K and -K, so
  // they share an angle. Horizontal flight (|K| 1) and rest use 0, vertical (|K| 3) uses Pi/2, and
  // the two diagonals use 3Pi/4 and Pi/4.
  switch (K < 0 ? -K : K) {
    case 2:
      return 3 * platform::Pi / 4;
    case 3:
      return platform::Pi / 2;
    case 4:
      return platform::Pi / 4;
    default:
      return 0;
  }
}

}  // namespace

TFighter::TFighter(TGameBattle& ABattle) : TBattleObject(ABattle), Cells(Scene) {
  using enum TBattleBitmap;
  AddWholeCell(Cells, "Fighter", 0, LoadBattleTexture(TextureList, Fighter), {10, 19});
  AddWholeCell(Cells, "Ring", 0, LoadBattleTexture(TextureList, Ring1), {32, 32});
  AddWholeCell(Cells, "ShotLight", 0, LoadBattleTexture(TextureList, ShotLight), {2, 8});
  AddWholeCell(Cells, "Ball", 0, LoadBattleTexture(TextureList, Ball), {16, 16});
  // Sounds keeps FighterSoundFiles' order, which the enum above indexes.
  for (const char* file : FighterSoundFiles) Sounds.push_back(WaveDataList.LoadSound(file, ""));
}

TFighter::~TFighter() {
  ReleaseCellTexture(TextureList, Cells, "Ball", 0);
  ReleaseCellTexture(TextureList, Cells, "ShotLight", 0);
  ReleaseCellTexture(TextureList, Cells, "Ring", 0);
  ReleaseCellTexture(TextureList, Cells, "Fighter", 0);
}

void TFighter::Start() {
  LastDirection = {0, 0};
  Phase = 0;
  ChangeLatch = false;
  FireCooldown = 0;
  BlasterAlive = false;
  Blaster = nullptr;
  Velocity = {0, 0};
  Heading = 3 * platform::Pi / 2;  // nose up
  WeaponState = 0;
  Shield = Full;
  ShieldDelay = 0;
  // One spare armour: the first hit that empties the shield uses it, and the next one destroys the
  // ship.
  Armor = 1;
  // In a ShotOnly battle both banks start empty and stay empty, since UpdateRecovery returns
  // before recharging. Neither the blaster nor the barrier can then be used.
  Energy.fill(Battle.ShotOnly ? 0 : Full);
  ActiveBank = 0;
  Invulnerability = 0;
  IdleFrames = 0;
  Destroyed = false;
}

void TFighter::Move() {
  if (Destroyed) return;
  // Recovery runs before movement, so its idle test sees last frame's Velocity and WeaponState.
  UpdateRecovery();
  UpdateMovement();
  UpdateWeapons();
}

void TFighter::Damage(int32_t Amount) {
  if (Destroyed) return;
  // A ship with no weapon in use takes half.
  if (WeaponState == 0) Amount /= 2;
  Shield -= Amount;
  if (Shield > 0) {
    RestartSound(Sounds[SoundShield]);
    if (Amount != 0) ShieldDelay = ShieldDelayAfterHit;
    return;
  }
  if (Armor > 0) {
    // The spare armour takes the blow; the ship is immune while the shield refills.
    Battle.Effect->AddBomb(Origin, {0, 0}, 5.0L);
    RestartSound(Sounds[SoundArmorLost]);
    --Armor;
    // A shield driven below zero is reset to 0 and refills at once, because ShieldDelay is
    // cleared. Invulnerability then slows that refill to 40 a frame for 250 frames.
    Shield = 0;
    ShieldDelay = 0;
    Invulnerability = ImmunityAfterArmor;
    return;
  }
  Explode();
}

void TFighter::Explode() {
  // A beam still held is released before the ship goes.
  if (WeaponState == 2 && Blaster != nullptr) ReleaseBlaster();
  TEffect& effect = *Battle.Effect;
  effect.AddBomb(Origin, {0, 0}, 10.0L);
  for (int i = 0; i < 10; ++i) {
    // Ten extra bombs fly off at -199..200 pixels a frame per axis with scale 1..5. Each gets a
    // ring with growth 0..1.9 per axis, a random angle and 20..59 frames of life.
    const auto vx = static_cast<float>(200 - platform::Random(400));
    const auto vy = static_cast<float>(200 - platform::Random(400));
    const platform::Extended scale = platform::Random(5) + 1;
    effect.AddBomb(Origin, {vx, vy}, scale);
    const platform::Extended growX = platform::Random(20) / 10.0L;
    const platform::Extended growY = platform::Random(20) / 10.0L;
    const platform::Extended angle = platform::Random(65536) / 65536.0L * platform::TwoPi;
    const int32_t life = platform::Random(40) + 20;
    effect.AddRing(0, Origin, growX, growY, angle, 0xFFFFFF, life);
  }
  RestartSound(Sounds[SoundDestroyed]);
  Velocity = {0, 0};  // the world stops scrolling
  Shield = 0;
  Destroyed = true;
}

void TFighter::UpdateRecovery() {
  // During the delay after a hit the shield does not grow. When the delay ends, the recover sound
  // plays and growth resumes on the next frame.
  if (ShieldDelay == 0) {
    if (Invulnerability == 0) {
      Shield += ShieldGain;
    } else {
      Shield += ShieldGainImmune;
      // Invulnerability only counts down on frames when the shield grows, 40 at a time, so 10000
      // lasts 250 such frames.
      Invulnerability -= ShieldGainImmune;
    }
    if (Shield > Full) Shield = Full;
  } else if (ShieldDelay == 1) {
    RestartSound(Sounds[SoundRecover]);
    ShieldDelay = 0;
  } else {
    --ShieldDelay;
  }

  if (Battle.ShotOnly) return;
  // Only the resting bank recharges, faster while the ship sits still and unarmed.
  int32_t& resting = Energy[static_cast<std::size_t>(1 - ActiveBank)];
  // A full resting bank skips the idle count, so IdleFrames keeps its last value until charging
  // resumes.
  if (resting >= Full) return;
  // The ship counts as idle only when both velocity parts are exactly 0, which the coasting snap
  // in UpdateMovement makes possible.
  if (Velocity.X == 0 && Velocity.Y == 0 && WeaponState == 0) {
    ++IdleFrames;
  } else {
    IdleFrames = 0;
  }
  resting += IdleFrames >= IdleFramesForFastGain ? BankGainIdle : BankGain;
  if (resting >= Full) {
    resting = Full;
    RestartSound(Sounds[SoundBankFull]);
  }
}

void TFighter::UpdateMovement() {
  const int32_t dirX = Battle.DirX;
  const int32_t dirY = Battle.DirY;
  if (dirX == 0 && dirY == 0) {
    // Coast to a stop, halving the speed every frame.
    Velocity.X /= 2;
    Velocity.Y /= 2;
    if (std::fabs(Velocity.X) < 0.1) Velocity.X = 0;
    if (std::fabs(Velocity.Y) < 0.1) Velocity.Y = 0;
    LastDirection = {0, 0};
  } else {
    // Diagonals divide by root 2 so the speed stays 6, with each axis getting about 4.24.
    platform::Extended d = (dirX == 0 || dirY == 0) ? 1.0L : platform::Sqrt(2.0L);
    if (WeaponState == 2) d *= 2;  // charging or holding the beam slows the ship
    Velocity = {static_cast<float>(dirX * Speed / d), static_cast<float>(dirY * Speed / d)};
    // A change of keys, including a start from rest, adds one thrust ring; holding the same keys
    // adds none.
    if (dirX != LastDirection.X || dirY != LastDirection.Y) {
      MakeThrustRing();
      LastDirection = {dirX, dirY};
    }
  }
  // The nose always points at the sight, measured from the fighter at the origin.
  Heading = engine::VectorAngle(Battle.Sight->Position);
}

void TFighter::MakeThrustRing() {
  const platform::Extended angle = ThrustRingAngle(Battle.DirY * 3 + Battle.DirX);
  Battle.Effect->AddRing(1, Origin, 0.09L, 0.45L, angle, ThrustColor, 10);
}

void TFighter::UpdateWeapons() {
  // Near means the sight is within 100 pixels of the ship. It is worked out once and shared by the
  // bank swap and the weapons.
  const bool near = engine::VectorLengthSq(Battle.Sight->Position) <= NearSq;
  UpdateBankChange(near);
  switch (WeaponState) {
    case 0:
      UpdateIdle(near);
      break;
    case 1:
      UpdateNormalFire();
      break;
    case 2:
      UpdateBlaster();
      break;
    case 3:
      UpdateBarrier(near);
      break;
    default:
      break;
  }
}

void TFighter::UpdateBankChange(bool Near) {
  // The latch makes the swap happen once per press of Button2, and it clears on release whether or
  // not the sight is near.
  if (ChangeLatch && !Battle.Button2) ChangeLatch = false;
  if (!ChangeLatch && Battle.Button2 && Near) {
    RestartSound(Sounds[SoundChange]);
    ActiveBank = 1 - ActiveBank;
    ChangeLatch = true;
  }
}

void TFighter::UpdateIdle(bool Near) {
  // FireCooldown counts down only here, while idle; it is the window for a second press.
  engine::ApproachZero(FireCooldown, 1);
  if (BlasterAlive) return;  // an earlier beam still fades
  // Holding Button2 blocks firing, and with the sight far away it also clears Phase.
  if (Battle.Button2) {
    if (!Near) Phase = 0;
    return;
  }
  if (!Battle.Fire) return;
  int32_t& bank = Energy[static_cast<std::size_t>(ActiveBank)];
  // With the sight far, a first press starts bolt fire with a 10-frame window. If Fire is let go
  // before the first volley (Phase 6), the window survives, and another press within it starts the
  // blaster, given 1000 in the active bank. Without that energy, a held press waits until the
  // window closes and then starts bolt fire.
  if (!Near) {
    Phase = 0;
    if (FireCooldown == 0) {
      WeaponState = 1;
      FireCooldown = DoublePressFrames;
    } else if (bank >= BlasterNeeds) {
      // A second press while the first one's window is open.
      WeaponState = 2;
      FireCooldown = 0;
    }
  } else if (bank >= BarrierNeeds) {
    bank -= BarrierCost;
    RestartSound(Sounds[SoundBarrierUp]);
    WeaponState = 3;
    Phase = 0;
  }
}

void TFighter::UpdateNormalFire() {
  if (!Battle.Fire) {
    WeaponState = 0;
    return;
  }
  const auto volley = [this](const TBolt(&Bolts)[5]) {
    RestartSound(Sounds[SoundVolley]);
    for (const TBolt& bolt : Bolts) {
      const platform::Extended angle = Heading + bolt.Turn;
      // Offsets and turns rotate with the heading, so bolts leave from points on the hull around
      // the origin.
      Battle.Shot->AddNormalShot(engine::VectorRotate(bolt.Offset, angle), BoltColor,
                                 static_cast<float>(angle), BoltSpeed, BoltPower);
    }
  };
  // Phases 0..5 are the lead-in. Then 6 fires A, 7 fires B, 8 and 9 wait, and 10 is set to 5 so
  // the increment brings it back to 6: one pair every 5 frames while Fire is held.
  if (Phase == 6) {
    volley(VolleyA);
    FireCooldown = 0;  // held long enough: no blaster from this press
  } else if (Phase == 7) {
    volley(VolleyB);
  } else if (Phase == 10) {
    Phase = 5;
  }
  ++Phase;
}

void TFighter::UpdateBlaster() {
  const TVector2 muzzle = engine::VectorRotate(Muzzle, Heading);
  // The colour follows the active bank's band, so the beam and the particles change colour as the
  // bank drains.
  const uint32_t color = BankColors[BankBand(Energy[static_cast<std::size_t>(ActiveBank)])];

  // A charge particle every frame.
  const auto drift = static_cast<float>((Phase / 25.0L + 1) * 2);
  // drift grows with Phase: 2 pixels a frame at Phase 0 and 4 at Phase 25.
  const TVector2 velocity = engine::VectorRotate({drift, 0}, engine::RandomAngle());
  const platform::Extended scale = platform::Random(Phase) / 25.0L + 0.5L;
  Battle.Effect->AddBall(muzzle, velocity, scale, color);

  if (Phase == 0) {
    RestartSound(Sounds[SoundCharge]);
    Phase = 1;
  } else if (Phase < BeamPhase) {
    // Letting go before Phase 25 cancels the charge, and energy already spent is not returned.
    if (!Battle.Fire) {
      StopBankSound(Sounds[SoundCharge]);
      WeaponState = 0;
      return;
    }
    if (Phase == ChargeRingPhase) {
      Battle.Effect->AddRing(1, muzzle, 0.2L, 4.0L, Heading, color, 20);
    }
    ++Phase;
    // Running out mid-charge also drops back to idle, with no beam.
    if (!Spend(BlasterFrameCost)) WeaponState = 0;
  } else if (Phase == BeamPhase) {
    // The beam fires even if the button was let go on this frame.
    Blaster = Battle.Shot->AddBlaster(muzzle, color, static_cast<float>(Heading), BeamWidth,
                                      BeamPower, BlasterAlive);
    // AddBlaster is handed BlasterAlive, the flag UpdateIdle checks before allowing any new shot.
    StopBankSound(Sounds[SoundCharge]);
    RestartSound(Sounds[SoundBeam]);
    Phase = HoldFirst;
  } else {
    if (!Battle.Fire) {
      ReleaseBlaster();
      WeaponState = 0;
      return;
    }
    // While held, the beam follows the muzzle, the heading and the bank colour every frame.
    if (Blaster != nullptr) {
      Blaster->Position = muzzle;
      Blaster->Angle = Heading;
      Blaster->Color = color;
    }
    // The hold phases loop 26..31, so the hold sound restarts every 6 frames.
    if (Phase == HoldFirst) RestartSound(Sounds[SoundBeamHold]);
    if (++Phase == HoldEnd) Phase = HoldFirst;
    // At 40 a frame, a bank of 1000 holds the beam for 25 frames.
    if (!Spend(BlasterFrameCost)) {
      ReleaseBlaster();
      WeaponState = 0;
    }
  }
}

void TFighter::UpdateBarrier(bool Near) {
  // Letting go of Fire or moving the sight beyond 100 pixels ends the barrier; its 1000 entry cost
  // is not returned.
  if (!Battle.Fire || !Near) {
    WeaponState = 0;
    return;
  }
  // Phase loops 0..15, and the hold sound restarts each time it passes 1.
  if (Phase == 1) RestartSound(Sounds[SoundBarrierHold]);
  Phase = (Phase + 1) % 16;
  // At 100 a frame, a full bank left with 9000 after the entry cost lasts 90 frames.
  if (!Spend(BarrierHoldCost)) WeaponState = 0;
}

bool TFighter::Spend(int32_t Amount) {
  int32_t& bank = Energy[static_cast<std::size_t>(ActiveBank)];
  // An overdraw still drains the bank: 30 left with Amount 40 gives 0 and false, so the caller
  // ends the weapon.
  bank -= Amount;
  if (bank >= 0) return true;
  bank = 0;
  return false;
}

void TFighter::ReleaseBlaster() {
  if (Blaster != nullptr) Blaster->Release();
  // Clearing the pointer keeps later frames from touching a beam already let go.
  Blaster = nullptr;
}

TVector2 TFighter::ToScreen(TVector2 World) const {
  // The fighter sits at the origin, so its own screen position is minus the camera.
  return platform::VectorSub(World, Battle.Camera);
}

void TFighter::Draw() {
  if (Destroyed) return;
  // Fire lights are drawn under the ship; the charge glow and the barrier go over it.
  if (WeaponState == 1) DrawFireLights();
  Cells.DrawCell("Fighter", 0, ToScreen(Origin), draw::BlendAlpha, 0xFFFFFFFF, 1, 1,
                 static_cast<float>(Heading), draw::FilterDefault, true, 0);
  if (WeaponState == 2 && Phase < BeamPhase) DrawCharge();
  if (WeaponState == 3) DrawBarrier();
}

void TFighter::DrawFireLights() {
  const auto heading = static_cast<float>(Heading);
  // Draw runs after Move has stepped Phase, so it sees 1..6 in the lead-in and 7 just after volley
  // A. The ring narrows from 1 to 0.2 across phases 1..5.
  if (Phase >= 1 && Phase <= 5) {
    // A ring at the nose narrows before the first volley.
    Cells.DrawCell("Ring", 0, ToScreen(engine::VectorRotate(Nose, Heading)), draw::BlendAdd,
                   FireLightColor, 0.2f, 1.0f / static_cast<float>(Phase), heading,
                   draw::FilterDefault, true, 0);
  } else if (Phase == 7) {
    // Muzzle flashes of volley A.
    for (const TVector2 point : {Nose, TVector2{-4, -16}, TVector2{-4, 16}}) {
      Cells.DrawCell("ShotLight", 0, ToScreen(engine::VectorRotate(point, Heading)), draw::BlendAdd,
                     FireLightColor, 2, 2, heading, draw::FilterDefault, true, 0);
    }
  }
}

void TFighter::DrawCharge() {
  const TVector2 at = ToScreen(engine::VectorRotate(Muzzle, Heading));
  const uint32_t color = ChargeGlowColors[BankBand(Energy[static_cast<std::size_t>(ActiveBank)])];
  // t runs 0..0.96 over the charge. Each axis scale is 0.5 to 10.49 times t, with two glows a
  // frame at random angles below Pi.
  const platform::Extended t = Phase / 25.0L;
  for (int i = 0; i < 2; ++i) {
    const platform::Extended scaleX = (platform::Random(1000) / 100.0L + 0.5L) * t;
    const platform::Extended scaleY = (platform::Random(1000) / 100.0L + 0.5L) * t;
    const platform::Extended angle = platform::Random(256) * platform::Pi / 256;
    Cells.DrawCell("Ball", 0, at, draw::BlendAdd, color, static_cast<float>(scaleX),
                   static_cast<float>(scaleY), static_cast<float>(angle), draw::FilterDefault, true,
                   0);
  }
}

void TFighter::DrawBarrier() {
  // A copy of the ship that grows to 2.875 times and fades, every 16 frames.
  const auto alpha = static_cast<uint32_t>((16 - Phase) * 255 / 16);
  const uint32_t rgb = BarrierRGB[BankBand(Energy[static_cast<std::size_t>(ActiveBank)])];
  const float scale = static_cast<float>(Phase) / 8 + 1;
  Cells.DrawCell("Fighter", 0, ToScreen(Origin), draw::BlendAdd, (alpha << 24) | rgb, scale, scale,
                 static_cast<float>(Heading), draw::FilterDefault, true, 0);
}

}  // namespace game
