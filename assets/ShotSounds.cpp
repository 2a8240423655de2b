#include "assets/ShotSounds.h"

namespace assets {
namespace {

// A falling laser tone; the enemies' are lower and reedier than the fighter's.
Signal Bolt(Waveform wave, float from, float to, float seconds, float pulseWidth) {
  Signal bolt =
      Oscillator(wave, Curve{{0.0f, from}, {seconds * 0.85f, to, kExp}}, seconds, pulseWidth);
  LowPass(bolt, Curve{{0.0f, from * 3.0f}, {seconds, to * 3.0f, kExp}}, 2.0f);
  ApplyGain(bolt, Percussive(0.002f, seconds));
  return bolt;
}

}  // namespace

Signal MakeEnemyShot0() {
  Signal out = Bolt(Waveform::Saw, 1300.0f, 330.0f, 0.12f, 0.5f);
  Signal hiss = WhiteNoise(0.05f, 201);
  BandPass(hiss, Curve(2200.0f), 2.0f);
  ApplyGain(hiss, Percussive(0.001f, 0.05f));
  MixInto(out, hiss, 0.4f);
  Finish(out, 0.015f);
  return out;
}

Signal MakeEnemyCharge() {
  // A rising "wuip" that is over before the next, 20 frames on.
  const float seconds = 0.28f;
  Signal out = FmTone(Curve{{0.0f, 260.0f}, {0.22f, 1100.0f, kExp}, {seconds, 1150.0f}}, 2.0f,
                      Curve{{0.0f, 0.5f}, {0.22f, 3.0f}}, seconds);
  ApplyGain(out, Curve{{0.0f, 0.0f}, {0.03f, 0.6f}, {0.2f, 1.0f}, {seconds, 0.0f}});
  Finish(out, 0.02f);
  return out;
}

Signal MakeEnemyShot1() {
  // A heavy launch: a deep thoom under a falling, driven zap.
  Signal thoom = Oscillator(Waveform::Sine, Curve{{0.0f, 170.0f}, {0.3f, 45.0f, kExp}}, 0.45f);
  ApplyGain(thoom, Percussive(0.003f, 0.45f));
  Signal zap = Bolt(Waveform::Saw, 700.0f, 80.0f, 0.4f, 0.5f);
  Drive(zap, 3.0f);
  Signal burst = WhiteNoise(0.25f, 211);
  LowPass(burst, Curve{{0.0f, 6000.0f}, {0.25f, 400.0f, kExp}});
  ApplyGain(burst, Percussive(0.002f, 0.25f));
  Signal out;
  MixInto(out, thoom, 1.0f);
  MixInto(out, zap, 0.5f);
  MixInto(out, burst, 0.6f);
  Reverb(out, 0.45f, 0.4f, 0.18f, 0.2f);
  Finish(out, 0.06f);
  return out;
}

Signal MakeEnemyShot2() {
  // Two guns a hair apart: a buzzy double "pew".
  Signal out;
  MixInto(out, Bolt(Waveform::Square, 900.0f, 240.0f, 0.11f, 0.4f), 0.6f);
  MixInto(out, Bolt(Waveform::Square, 860.0f, 225.0f, 0.11f, 0.4f), 0.5f, 0.025f);
  Finish(out, 0.015f);
  return out;
}

Signal MakeBoltHit() {
  // Short and light: it plays for every bolt that lands.
  Signal tick = FmTone(Curve{{0.0f, 2600.0f}, {0.04f, 1500.0f, kExp}}, 1.5f,
                       Curve{{0.0f, 4.0f}, {0.04f, 0.5f}}, 0.05f);
  ApplyGain(tick, Percussive(0.0005f, 0.04f));
  Signal tock = Oscillator(Waveform::Sine, Curve{{0.0f, 700.0f}, {0.04f, 380.0f, kExp}}, 0.05f);
  ApplyGain(tock, Percussive(0.001f, 0.05f));
  Signal spray = WhiteNoise(0.07f, 221);
  BandPass(spray, Curve(5000.0f), 1.2f);
  ApplyGain(spray, Percussive(0.0005f, 0.065f));
  Signal out;
  MixInto(out, tick, 0.5f);
  MixInto(out, tock, 0.5f);
  MixInto(out, spray, 0.5f);
  Finish(out, 0.01f);
  return out;
}

Signal MakeBeamHit() {
  // A sizzle of burning plating, over before the beam can strike again.
  const float seconds = 0.1f;
  Signal sizzle = WhiteNoise(seconds, 231);
  BandPass(sizzle, Curve(4200.0f), 1.5f);
  RingModulate(sizzle, Curve(900.0f), 0.6f);
  Signal sparks = Crackle(seconds, Curve(900.0f), 232);
  HighPass(sparks, Curve(1500.0f));
  Signal out;
  MixInto(out, sizzle, 0.8f);
  MixInto(out, sparks, 0.7f);
  ApplyGain(out, Percussive(0.002f, seconds));
  Finish(out, 0.012f);
  return out;
}

}  // namespace assets
