#include "assets/FighterSounds.h"

#include <cmath>
#include <numbers>

namespace assets {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A pitch with vibrato of `depth` (fraction of the pitch) at `rate` Hz.
Shape Vibrato(Curve pitch, Curve rate, float depth) {
  return [pitch, rate, depth](float t) {
    return pitch(t) * (1.0f + depth * std::sin(kTwoPi * rate(t) * t));
  };
}

Signal Bell(float pitch, float seconds, float brightness) {
  Signal bell =
      FmTone(Curve(pitch), 3.0f, Curve{{0.0f, brightness}, {seconds, 0.1f, kExp}}, seconds);
  ApplyGain(bell, Percussive(0.003f, seconds));
  return bell;
}

}  // namespace

Signal MakeNormalShot() {
  // A bright "pew" that is nearly gone by the next volley, 5 frames later.
  const float seconds = 0.1f;
  Signal zap =
      Oscillator(Waveform::Square, Curve{{0.0f, 2300.0f}, {0.07f, 520.0f, kExp}}, seconds, 0.3f);
  LowPass(zap, Curve{{0.0f, 7000.0f}, {seconds, 1500.0f, kExp}}, 1.2f);
  Signal sub = Oscillator(Waveform::Sine, Curve{{0.0f, 1150.0f}, {0.07f, 260.0f, kExp}}, seconds);
  Signal click = WhiteNoise(0.012f, 101);
  HighPass(click, Curve(3000.0f));
  ApplyGain(click, Percussive(0.0005f, 0.01f));
  Signal out;
  MixInto(out, zap, 0.6f);
  MixInto(out, sub, 0.5f);
  MixInto(out, click, 0.5f);
  ApplyGain(out, Percussive(0.002f, 0.14f));
  Finish(out, 0.02f);
  return out;
}

Signal MakeBlasterCharge() {
  // Rising whine with quickening vibrato; the beam cuts it after 25 frames,
  // and when the energy runs out first it is left to fade by itself.
  const float seconds = 0.7f;
  const Shape pitch = Vibrato(Curve{{0.0f, 140.0f}, {0.45f, 1300.0f, kExp}, {seconds, 1500.0f}},
                              Curve{{0.0f, 6.0f}, {0.45f, 24.0f}}, 0.03f);
  Signal whine = Oscillator(Waveform::Saw, pitch, seconds);
  LowPass(
      whine, [&pitch](float t) { return pitch(t) * 3.0f; }, 3.0f);
  Signal halo = Oscillator(
      Waveform::Sine, [&pitch](float t) { return pitch(t) * 2.0f; }, seconds);
  Signal air = WhiteNoise(seconds, 111);
  BandPass(air, Curve{{0.0f, 600.0f}, {0.45f, 5000.0f, kExp}}, 2.0f);
  Signal out;
  MixInto(out, whine, 0.6f);
  MixInto(out, halo, 0.25f);
  MixInto(out, air, 0.5f);
  ApplyGain(out, Curve{{0.0f, 0.0f}, {0.05f, 0.35f}, {0.42f, 1.0f}, {0.5f, 0.8f}, {seconds, 0.0f}});
  Finish(out, 0.05f);
  return out;
}

Signal MakeBlasterFire() {
  // A heavy discharge: a driven low chord under a falling zap and a burst of air.
  const float seconds = 0.9f;
  Signal chord;
  for (float root : {55.0f, 55.4f, 82.5f, 110.0f}) {
    MixInto(chord, Oscillator(Waveform::Saw, Curve(root), seconds), 0.3f);
  }
  LowPass(chord, Curve{{0.0f, 5000.0f}, {seconds, 300.0f, kExp}}, 1.5f);
  Drive(chord, 2.0f);
  ApplyGain(chord, Percussive(0.004f, seconds));
  Signal zap = Oscillator(Waveform::Saw, Curve{{0.0f, 2400.0f}, {0.3f, 90.0f, kExp}}, 0.35f);
  LowPass(zap, Curve(6000.0f));
  ApplyGain(zap, Percussive(0.002f, 0.3f));
  Signal burst = WhiteNoise(0.5f, 121);
  BandPass(burst, Curve{{0.0f, 4000.0f}, {0.5f, 500.0f, kExp}}, 1.2f);
  ApplyGain(burst, Percussive(0.002f, 0.5f));
  Signal out;
  MixInto(out, chord, 0.8f);
  MixInto(out, zap, 0.4f);
  MixInto(out, burst, 0.9f);
  Reverb(out, 0.5f, 0.4f, 0.2f, 0.2f);
  Finish(out, 0.08f);
  return out;
}

Signal MakeBlasterHold() {
  // One grain of the beam's roar; restarted every 6 frames it becomes a pulsing buzz.
  const float seconds = 0.095f;
  Signal roar;
  MixInto(roar, Oscillator(Waveform::Saw, Curve(73.4f), seconds), 0.5f);
  MixInto(roar, Oscillator(Waveform::Saw, Curve(110.6f), seconds), 0.4f);
  Signal hiss = WhiteNoise(seconds, 131);
  BandPass(hiss, Curve(1400.0f), 1.5f);
  MixInto(roar, hiss, 0.9f);
  LowPass(roar, Curve(3500.0f));
  RingModulate(roar, Curve(41.0f), 0.5f);
  ApplyGain(roar, Curve{{0.0f, 0.0f}, {0.008f, 1.0f}, {0.06f, 0.8f}, {seconds, 0.0f}});
  Finish(roar, 0.01f);
  return roar;
}

Signal MakeBarrierRaise() {
  // The field snaps on: an inharmonic FM sweep with a shimmer rising behind it.
  const float seconds = 0.65f;
  Signal field = FmTone(Curve{{0.0f, 180.0f}, {0.25f, 620.0f, kExp}, {seconds, 560.0f}}, 1.41f,
                        Curve{{0.0f, 4.0f}, {seconds, 0.8f}}, seconds);
  Signal shimmer;
  for (float pitch : {330.0f, 333.0f, 495.0f, 662.0f}) {
    MixInto(shimmer, Oscillator(Waveform::Saw, Curve(pitch), seconds), 0.25f);
  }
  BandPass(shimmer, Curve{{0.0f, 400.0f}, {0.4f, 3200.0f, kExp}, {seconds, 2000.0f}}, 3.0f);
  Signal out;
  MixInto(out, field, 0.5f);
  MixInto(out, shimmer, 0.8f);
  ApplyGain(out, Swell(0.03f, 0.12f, 0.5f));
  Reverb(out, 0.5f, 0.5f, 0.2f, 0.2f);
  Finish(out, 0.06f);
  return out;
}

Signal MakeBarrierHold() {
  // A soft hum pulse that has died away before the next one, 16 frames later.
  const float seconds = 0.24f;
  Signal hum;
  MixInto(hum, Oscillator(Waveform::Sine, Curve(110.0f), seconds), 0.6f);
  MixInto(hum, Oscillator(Waveform::Sine, Curve(220.5f), seconds), 0.35f);
  MixInto(hum, FmTone(Curve(331.0f), 1.41f, Curve(1.5f), seconds), 0.2f);
  ApplyGain(hum, Curve{{0.0f, 0.0f}, {0.03f, 1.0f}, {0.12f, 0.7f}, {seconds, 0.0f}});
  Finish(hum, 0.02f);
  return hum;
}

Signal MakeShieldHit() {
  // Metal ringing inside a buzzing field: the shield takes the blow.
  const float seconds = 0.35f;
  Signal ring = FmTone(Curve{{0.0f, 900.0f}, {seconds, 700.0f, kExp}}, 2.76f,
                       Curve{{0.0f, 5.0f}, {seconds, 0.3f, kExp}}, seconds);
  ApplyGain(ring, Percussive(0.001f, seconds));
  Signal crack = WhiteNoise(0.12f, 141);
  BandPass(crack, Curve(2600.0f), 3.0f);
  ApplyGain(crack, Percussive(0.001f, 0.12f));
  Signal out;
  MixInto(out, ring, 0.6f);
  MixInto(out, crack, 1.2f);
  RingModulate(out, Curve(63.0f), 0.4f);
  Finish(out, 0.03f);
  return out;
}

Signal MakeShieldRecover() {
  // A soft rise, a fifth held above it: the shield is filling again.
  const float seconds = 0.5f;
  const Curve rise{{0.0f, 300.0f}, {0.35f, 880.0f, kExp}, {seconds, 880.0f}};
  Signal out;
  MixInto(out, Oscillator(Waveform::Triangle, rise, seconds), 0.6f);
  MixInto(out,
          Oscillator(
              Waveform::Sine, [&rise](float t) { return rise(t) * 1.5f; }, seconds),
          0.3f);
  ApplyGain(out, [](float t) { return 0.8f + 0.2f * std::sin(kTwoPi * 14.0f * t); });
  ApplyGain(out, Swell(0.06f, 0.2f, 0.24f));
  Finish(out, 0.04f);
  return out;
}

Signal MakeBankFull() {
  // Two bell strikes a fifth apart: ready.
  Signal out;
  MixInto(out, Bell(1318.5f, 0.5f, 1.2f), 0.6f);
  MixInto(out, Bell(1975.5f, 0.55f, 1.0f), 0.5f, 0.08f);
  Reverb(out, 0.4f, 0.5f, 0.15f, 0.15f);
  Finish(out, 0.05f);
  return out;
}

Signal MakeBankChange() {
  // A latch thunk and two quick blips, down then up: the other bank is live.
  Signal thunk = Oscillator(Waveform::Sine, Curve{{0.0f, 200.0f}, {0.03f, 90.0f, kExp}}, 0.04f);
  ApplyGain(thunk, Percussive(0.001f, 0.035f));
  Signal out;
  MixInto(out, thunk, 0.7f);
  float at = 0.01f;
  for (float pitch : {990.0f, 1485.0f}) {
    Signal blip = Oscillator(Waveform::Square, Curve(pitch), 0.05f, 0.25f);
    LowPass(blip, Curve(4000.0f));
    ApplyGain(blip, Percussive(0.002f, 0.045f));
    MixInto(out, blip, 0.35f, at);
    at += 0.055f;
  }
  Finish(out, 0.01f);
  return out;
}

}  // namespace assets
