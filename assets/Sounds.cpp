#include "assets/Sounds.h"

#include <array>

#include "assets/Explosions.h"
#include "assets/FighterSounds.h"
#include "assets/ShotSounds.h"
#include "assets/Synth.h"
#include "assets/Wave.h"

namespace assets {
namespace {

Signal MenuBell(float pitch, float seconds) {
  Signal bell = FmTone(Curve(pitch), 2.0f, Curve{{0.0f, 1.5f}, {seconds, 0.1f, kExp}}, seconds);
  ApplyGain(bell, Percussive(0.002f, seconds));
  return bell;
}

// "select": the title cursor moves; a clean, short tick of a bell.
Signal MakeSelect() {
  Signal out = MenuBell(1568.0f, 0.1f);
  MixInto(out, Oscillator(Waveform::Sine, Curve(3136.0f), 0.04f), 0.1f);
  Finish(out, 0.32f, 0.01f);
  return out;
}

// "decide": a battle is chosen; a quick rising arpeggio that rings out.
Signal MakeDecide() {
  Signal out;
  float at = 0.0f;
  for (float pitch : {1046.5f, 1568.0f, 2093.0f}) {
    MixInto(out, MenuBell(pitch, 0.35f), 0.5f, at);
    at += 0.06f;
  }
  Reverb(out, 0.45f, 0.5f, 0.15f, 0.1f);
  Finish(out, 0.5f, 0.04f);
  return out;
}

struct SoundFile {
  const char* name;
  Signal (*make)();
};

// The names are the ones the game loads, "Blaster" capitalised included.
constexpr std::array<SoundFile, 24> kSoundFiles = {{
    {"select.wav", MakeSelect},          {"decide.wav", MakeDecide},
    {"recover0.wav", MakeShieldRecover}, {"recover1.wav", MakeBankFull},
    {"change.wav", MakeBankChange},      {"shield.wav", MakeShieldHit},
    {"fbomb0.wav", MakeFighterBomb0},    {"fbomb1.wav", MakeFighterBomb1},
    {"fnshot.wav", MakeNormalShot},      {"barrier0.wav", MakeBarrierRaise},
    {"barrier1.wav", MakeBarrierHold},   {"Blaster0.wav", MakeBlasterCharge},
    {"Blaster1.wav", MakeBlasterFire},   {"Blaster2.wav", MakeBlasterHold},
    {"eshot0.wav", MakeEnemyShot0},      {"charge.wav", MakeEnemyCharge},
    {"eshot1.wav", MakeEnemyShot1},      {"eshot2.wav", MakeEnemyShot2},
    {"ebomb0.wav", MakeEnemyBomb0},      {"ebomb1.wav", MakeEnemyBomb1},
    {"ebomb2.wav", MakeEnemyBomb2},      {"hit0.wav", MakeBoltHit},
    {"hit1.wav", MakePowerBlast},        {"hit2.wav", MakeBeamHit},
}};

}  // namespace

void WriteSounds(const std::filesystem::path& runDir) {
  const std::filesystem::path folder = runDir / "sound";
  std::filesystem::create_directories(folder);
  for (const SoundFile& file : kSoundFiles) {
    WriteWave(folder / file.name, file.make());
  }
}

}  // namespace assets
