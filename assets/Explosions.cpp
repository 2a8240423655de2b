#include "assets/Explosions.h"

namespace assets {
namespace {

// One blast: a falling thump for weight, filtered noise for the fireball, a
// rumble that outlasts it and crackling debris.
struct Blast {
  float seconds;     // how long the fireball roars
  float thump;       // start pitch of the low thump, Hz
  float brightness;  // start cutoff of the fireball, Hz
  float debris;      // crackles per second at the start
  uint32_t seed;
};

Signal Thump(const Blast& blast) {
  const float fall = blast.seconds * 0.35f;
  Signal thump = Oscillator(
      Waveform::Sine, Curve{{0.0f, blast.thump}, {fall, blast.thump * 0.3f, kExp}}, fall * 1.5f);
  ApplyGain(thump, Percussive(0.003f, fall * 1.4f));
  return thump;
}

Signal Fireball(const Blast& blast) {
  Signal body = WhiteNoise(blast.seconds, blast.seed);
  LowPass(body, Curve{{0.0f, blast.brightness}, {blast.seconds, 120.0f, kExp}}, 0.9f);
  ApplyGain(body, Percussive(0.004f, blast.seconds));
  Drive(body, 2.5f);
  return body;
}

Signal Rumble(const Blast& blast) {
  Signal rumble = BrownNoise(blast.seconds * 1.2f, blast.seed + 1);
  LowPass(rumble, Curve(220.0f), 1.2f);
  HighPass(rumble, Curve(45.0f));
  ApplyGain(rumble, Swell(0.03f, blast.seconds * 0.1f, blast.seconds * 1.1f));
  return rumble;
}

Signal Debris(const Blast& blast) {
  const float seconds = blast.seconds * 0.8f;
  Signal debris = Crackle(
      seconds, Curve{{0.0f, blast.debris}, {seconds, blast.debris * 0.05f, kExp}}, blast.seed + 2);
  BandPass(debris, Curve(2600.0f), 0.8f);
  ApplyGain(debris, Percussive(0.01f, seconds));
  return debris;
}

Signal Explosion(const Blast& blast) {
  Signal mix;
  MixInto(mix, Fireball(blast), 0.8f);
  MixInto(mix, Thump(blast), 0.9f);
  MixInto(mix, Rumble(blast), 2.0f);
  MixInto(mix, Debris(blast), 0.7f);
  return mix;
}

// A metallic crunch: the hull tearing rather than fuel burning.
Signal HullCrunch(float seconds, uint32_t seed) {
  Signal crunch = FmTone(Curve{{0.0f, 420.0f}, {seconds, 160.0f, kExp}}, 1.414f,
                         Curve{{0.0f, 9.0f}, {seconds, 1.0f}}, seconds);
  Signal grit = WhiteNoise(seconds, seed);
  BandPass(grit, Curve(1800.0f), 2.0f);
  MixInto(crunch, grit, 0.8f);
  ApplyGain(crunch, Percussive(0.002f, seconds));
  return crunch;
}

}  // namespace

Signal MakeEnemyBomb0() {
  Signal out = Explosion({0.55f, 150.0f, 5000.0f, 120.0f, 11});
  Reverb(out, 0.3f, 0.4f, 0.15f, 0.15f);
  Finish(out, 0.08f);
  return out;
}

Signal MakeEnemyBomb1() {
  Signal out = Explosion({0.8f, 120.0f, 4200.0f, 160.0f, 21});
  MixInto(out, Explosion({0.5f, 170.0f, 6000.0f, 90.0f, 22}), 0.45f, 0.09f);
  Reverb(out, 0.45f, 0.4f, 0.18f, 0.25f);
  Finish(out, 0.12f);
  return out;
}

Signal MakeEnemyBomb2() {
  // The cruiser goes in three blasts, the last the deepest.
  Signal out = Explosion({0.9f, 110.0f, 4500.0f, 200.0f, 31});
  MixInto(out, Explosion({0.7f, 150.0f, 6000.0f, 150.0f, 32}), 0.55f, 0.16f);
  MixInto(out, Explosion({1.1f, 80.0f, 3000.0f, 120.0f, 33}), 0.8f, 0.34f);
  Reverb(out, 0.6f, 0.35f, 0.2f, 0.35f);
  Finish(out, 0.15f);
  return out;
}

Signal MakeFighterBomb0() {
  Signal out = HullCrunch(0.35f, 41);
  MixInto(out, Explosion({0.9f, 130.0f, 5500.0f, 260.0f, 42}), 1.0f, 0.02f);
  Reverb(out, 0.55f, 0.4f, 0.2f, 0.3f);
  Finish(out, 0.15f);
  return out;
}

Signal MakeFighterBomb1() {
  // The ship's end: a crunch, a blast, the reactor going up, a long roll away.
  Signal out = HullCrunch(0.4f, 51);
  MixInto(out, Explosion({1.0f, 140.0f, 6000.0f, 300.0f, 52}), 0.9f, 0.02f);
  MixInto(out, Explosion({0.6f, 180.0f, 7000.0f, 200.0f, 53}), 0.5f, 0.22f);
  MixInto(out, Explosion({1.7f, 70.0f, 3500.0f, 160.0f, 54}), 1.0f, 0.45f);
  Reverb(out, 0.8f, 0.3f, 0.3f, 0.4f);
  Finish(out, 0.3f);
  return out;
}

Signal MakePowerBlast() {
  // Power shots burst in a sphere of charge: an electric snap on top of a boom.
  Signal snap = FmTone(Curve{{0.0f, 2400.0f}, {0.25f, 300.0f, kExp}}, 0.5f,
                       Curve{{0.0f, 6.0f}, {0.25f, 0.5f}}, 0.25f);
  ApplyGain(snap, Percussive(0.002f, 0.25f));
  Signal out = Explosion({0.75f, 160.0f, 7000.0f, 220.0f, 61});
  MixInto(out, snap, 0.6f);
  Reverb(out, 0.5f, 0.3f, 0.2f, 0.25f);
  Finish(out, 0.1f);
  return out;
}

}  // namespace assets
