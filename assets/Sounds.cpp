#include "assets/Sounds.h"

#include <array>
#include <cmath>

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
  Finish(out, 0.01f);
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
  Finish(out, 0.04f);
  return out;
}

struct SoundFile {
  const char* name;
  Signal (*make)();
  float peakDb;  // the loudest sample, dBFS
};

// The balance of the game's sounds, in one place. Every sound peaks at -6 dBFS
// or below, so that the music and a few sounds at once still fit under full
// scale. Loudest are the warnings and the fighter's damage, which the player
// must not miss over the music; the sounds that repeat through a fight (the
// volley, the beam, the barrier's hum, bolts striking) sit well below them.
// The names are the ones the game loads, "Blaster" capitalised included.
constexpr std::array<SoundFile, 24> kSoundFiles = {{
    // the title menu
    {"select.wav", MakeSelect, -10.0f},
    {"decide.wav", MakeDecide, -7.0f},
    // the fighter's state: damage and warnings
    {"shield.wav", MakeShieldHit, -6.0f},
    {"fbomb0.wav", MakeFighterBomb0, -6.0f},
    {"fbomb1.wav", MakeFighterBomb1, -6.0f},
    {"eshot1.wav", MakeEnemyShot1, -6.0f},
    {"charge.wav", MakeEnemyCharge, -10.0f},  // little crest: loud for its peak
    {"recover0.wav", MakeShieldRecover, -8.0f},
    {"recover1.wav", MakeBankFull, -8.0f},
    // the player's single actions and what they destroy
    {"change.wav", MakeBankChange, -9.0f},
    {"barrier0.wav", MakeBarrierRaise, -8.0f},
    {"Blaster0.wav", MakeBlasterCharge, -8.0f},
    {"Blaster1.wav", MakeBlasterFire, -7.0f},
    {"hit1.wav", MakePowerBlast, -7.0f},
    {"ebomb0.wav", MakeEnemyBomb0, -10.0f},
    {"ebomb1.wav", MakeEnemyBomb1, -9.0f},
    {"ebomb2.wav", MakeEnemyBomb2, -8.0f},
    // what repeats through a fight
    {"fnshot.wav", MakeNormalShot, -14.0f},
    {"Blaster2.wav", MakeBlasterHold, -15.0f},
    {"barrier1.wav", MakeBarrierHold, -22.0f},
    {"hit0.wav", MakeBoltHit, -14.0f},
    {"hit2.wav", MakeBeamHit, -12.0f},
    {"eshot0.wav", MakeEnemyShot0, -13.0f},
    {"eshot2.wav", MakeEnemyShot2, -15.0f},
}};

}  // namespace

void WriteSounds(const std::filesystem::path& runDir) {
  const std::filesystem::path folder = runDir / "sound";
  std::filesystem::create_directories(folder);
  for (const SoundFile& file : kSoundFiles) {
    Signal sound = file.make();
    ApplyGain(sound, Curve(std::pow(10.0f, file.peakDb / 20.0f)));
    WriteWave(folder / file.name, sound);
  }
}

}  // namespace assets
