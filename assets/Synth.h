#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// A small synthesizer for the game's sound effects: oscillators and noise are
// rendered into buffers at 44100 Hz, then shaped, filtered and mixed in place.
namespace assets {

using Signal = std::vector<float>;

// A value that moves with the sound's time in seconds: a pitch, a gain, a cutoff.
using Shape = std::function<float(float seconds)>;

std::size_t SampleCount(float seconds);
float SecondsOf(const Signal& signal);

// Seeded noise, so that every build writes the same files.
class Noise {
 public:
  explicit Noise(uint32_t seed);
  float Unit();   // 0..1
  float White();  // -1..1

 private:
  uint32_t state_;
};

// A curve through breakpoints; each point says whether the segment arriving at
// it glides linearly or exponentially (pitches and decays sound even when
// exponential). Before the first point and after the last the value holds.
class Curve {
 public:
  enum class Glide { Linear, Exponential };
  struct Point {
    float time;
    float value;
    Glide glide = Glide::Linear;
  };

  Curve(float constant);  // NOLINT(google-explicit-constructor): a number is a flat curve
  Curve(std::initializer_list<Point> points);

  float operator()(float seconds) const;

 private:
  std::vector<Point> points_;
};

constexpr Curve::Glide kExp = Curve::Glide::Exponential;

// Linear rise over `attack`, then an exponential fall to -60 dB over `decay`.
Curve Percussive(float attack, float decay);

// Linear rise over `attack`, level 1 for `hold`, exponential release to -60 dB.
Curve Swell(float attack, float hold, float release);

enum class Waveform { Sine, Triangle, Saw, Square };

// A band-limited oscillator following `frequency` (Hz) for `seconds`.
Signal Oscillator(Waveform wave, const Shape& frequency, float seconds, float pulseWidth = 0.5f);

// Two-operator FM: a sine carrier modulated by a sine at `ratio` times its
// frequency, with modulation index `index` (bright and metallic when high).
Signal FmTone(const Shape& carrier, float ratio, const Shape& index, float seconds);

Signal WhiteNoise(float seconds, uint32_t seed);
// Integrated noise: a deep rumble with little treble.
Signal BrownNoise(float seconds, uint32_t seed);
// Sparse random clicks of random height, `density` per second: debris, sparks.
Signal Crackle(float seconds, const Shape& density, uint32_t seed);

void ApplyGain(Signal& signal, const Shape& gain);

// State-variable filters; `resonance` is Q (0.7 is flat, higher rings).
void LowPass(Signal& signal, const Shape& cutoff, float resonance = 0.7f);
void HighPass(Signal& signal, const Shape& cutoff, float resonance = 0.7f);
void BandPass(Signal& signal, const Shape& cutoff, float resonance = 1.0f);

// Soft saturation: thicker, louder body without hard clipping.
void Drive(Signal& signal, float amount);
// Multiplies by a sine: the inharmonic clang of metal and force fields.
void RingModulate(Signal& signal, const Shape& frequency, float depth = 1.0f);

// A feedback echo; the signal grows by the echoes' tail.
void Echo(Signal& signal, float delay, float feedback, float mix);
// A small room/hall reverb; `size` 0..1, the signal grows by `tail` seconds.
void Reverb(Signal& signal, float size, float damping, float mix, float tail);

// Adds `source` × `gain` starting `at` seconds in, growing `target` as needed.
void MixInto(Signal& target, const Signal& source, float gain = 1.0f, float at = 0.0f);

// The last step of every effect: removes DC, cuts the inaudible tail, scales
// the loudest sample to full scale and fades both edges so neither end clicks.
// The level the game plays it at is set afterwards, by the sound table.
void Finish(Signal& signal, float fadeOut);

}  // namespace assets
