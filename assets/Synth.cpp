/*
 * Implements the synthesizer: generators (Oscillator, FmTone and the noises) fill a new Signal
 * sample by sample, reading each Shape at that sample's time from TimeOf, and processors (filters,
 * Drive, RingModulate, Echo, Reverb, MixInto) rewrite a Signal in place, with Echo, Reverb and
 * MixInto also lengthening it. Curve is the breakpoint Shape most callers pass. Finish runs the
 * private helpers in a fixed order (DC removal, tail trim, normalisation, edge fades) and is meant
 * to be the last step. The noise generators draw from the seeded xorshift Noise, so a given seed
 * renders the same samples on every run.
 */
#include "assets/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "assets/Wave.h"

namespace assets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);
// Exponential glides cannot start or end at zero, so Curve clamps both ends' magnitudes to this
// floor; a glide "to 0" ends at 1e-4, and the curve then holds the point's real value of 0.
constexpr float kFloor = 1e-4f;  // -80 dB: "silence" for exponential glides

// Converts a sample index to seconds, the time every Shape is evaluated at; at 44100 Hz, index
// 22050 is 0.5 s.
float TimeOf(std::size_t index) {
  return static_cast<float>(index) / kRate;
}

// Smooths the step of a naive saw or square at its wrap (polyBLEP), which keeps
// high sweeps free of aliasing whistles.
float PolyBlep(float phase, float step) {
  // phase is in [0, 1) and step is the phase advance per sample, so only the sample on each side
  // of the wrap is corrected. At phase 0 it returns -1 and just before 1 it returns +1, so the
  // saw's drop of 2 becomes a short ramp that meets at 0 from both sides.
  if (phase < step) {
    const float x = phase / step;
    return x + x - x * x - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float x = (phase - 1.0f) / step;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

float OscillatorSample(Waveform wave, float phase, float step, float pulseWidth) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2.0f * kPi * phase);
    case Waveform::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    // The rising edge sits at phase 0 and the falling edge at pulseWidth; shifting the phase by 1
    // - pulseWidth moves the falling edge to 0 so the same correction applies with opposite sign.
    // With pulseWidth 0.25 the mean is -0.5, which the return line adds back.
    case Waveform::Square: {
      float value = phase < pulseWidth ? 1.0f : -1.0f;
      value += PolyBlep(phase, step);
      value -= PolyBlep(std::fmod(phase + 1.0f - pulseWidth, 1.0f), step);
      // A narrow pulse spends longer low than high: take out that bias.
      return value - (2.0f * pulseWidth - 1.0f);
    }
  }
  // Reached only if wave holds a value outside the four enumerators.
  return 0.0f;
}

enum class FilterMode { Low, Band, High };

// Zero-delay-feedback state-variable filter: stable under fast cutoff sweeps.
void StateVariable(Signal& signal, const Shape& cutoff, float resonance, FilterMode mode) {
  // k is 1/Q, with Q floored at 0.05 so k stays at most 20 and never divides by zero; Q 0.7 gives
  // k of about 1.43.
  const float k = 1.0f / std::max(resonance, 0.05f);
  float ic1 = 0.0f;
  float ic2 = 0.0f;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    // The cutoff is clamped to 10 Hz .. 0.45 of the rate (19845 Hz at 44100), keeping tan below
    // its pole at half the rate.
    const float fc = std::clamp(cutoff(TimeOf(i)), 10.0f, 0.45f * kRate);
    const float g = std::tan(kPi * fc / kRate);
    // Coefficients are recomputed each sample so a moving cutoff acts immediately; ic1 and ic2 are
    // the two trapezoidal integrator states, advanced by 2v - ic.
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v0 = signal[i];
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
      case FilterMode::Low:
        signal[i] = v2;
        break;
      case FilterMode::Band:
        signal[i] = v1;
        break;
      case FilterMode::High:
        // High-pass is the input minus the band part (scaled by k) and the low part.
        signal[i] = v0 - k * v1 - v2;
        break;
    }
  }
}

// One comb of the reverb: a delay line fed back through a gentle low-pass.
class Comb {
 public:
  // length must be nonzero for the modulo below; Process returns the sample written length calls
  // earlier.
  Comb(std::size_t length, float feedback, float damping)
      : buffer_(length, 0.0f), feedback_(feedback), damping_(damping) {}
  float Process(float input) {
    const float output = buffer_[position_];
    // store_ is a one-pole low-pass of the delayed output; damping 0 passes it unsmoothed, higher
    // values dull the repeats.
    store_ = output * (1.0f - damping_) + store_ * damping_;
    buffer_[position_] = input + store_ * feedback_;
    position_ = (position_ + 1) % buffer_.size();
    return output;
  }

 private:
  std::vector<float> buffer_;
  float feedback_;
  float damping_;
  float store_ = 0.0f;
  std::size_t position_ = 0;
};

class AllPass {
 public:
  explicit AllPass(std::size_t length) : buffer_(length, 0.0f) {}
  // Fixed feedback of 0.5; the output is the delayed value minus the current input.
  float Process(float input) {
    const float delayed = buffer_[position_];
    const float output = delayed - input;
    buffer_[position_] = input + delayed * 0.5f;
    position_ = (position_ + 1) % buffer_.size();
    return output;
  }

 private:
  std::vector<float> buffer_;
  std::size_t position_ = 0;
};

void RemoveDc(Signal& signal) {
  // One-pole high-pass near 15 Hz: a bias would thump when a sound is cut off.
  const float r = 1.0f - 2.0f * kPi * 15.0f / kRate;
  float lastIn = 0.0f;
  float lastOut = 0.0f;
  for (float& sample : signal) {
    const float out = sample - lastIn + r * lastOut;
    lastIn = sample;
    lastOut = out;
    sample = out;
  }
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (float sample : signal) {
    peak = std::max(peak, std::abs(sample));
  }
  return peak;
}

void TrimSilentTail(Signal& signal, float peak) {
  // A sample at or above this level stops the loop, and the peak sample itself always qualifies,
  // so a signal with a nonzero peak is never trimmed to empty.
  const float threshold = peak * 0.001f;  // -60 dB below the loudest sample
  std::size_t end = signal.size();
  while (end > 0 && std::abs(signal[end - 1]) < threshold) {
    --end;
  }
  signal.resize(end);
}

void FadeEdges(Signal& signal, float fadeIn, float fadeOut) {
  const std::size_t n = signal.size();
  // Both fades are capped at half the signal so the ranges cannot overlap; the fade-in ramps
  // linearly from 0 to (in-1)/in.
  const std::size_t in = std::min(n / 2, SampleCount(fadeIn));
  const std::size_t out = std::min(n / 2, SampleCount(fadeOut));
  for (std::size_t i = 0; i < in; ++i) {
    signal[i] *= static_cast<float>(i) / static_cast<float>(in);
  }
  for (std::size_t i = 0; i < out; ++i) {
    // Raised cosine down to exactly zero at the last sample.
    const float x = static_cast<float>(i) / static_cast<float>(out > 1 ? out - 1 : 1);
    signal[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * x);
  }
}

}  // namespace

std::size_t SampleCount(float seconds) {
  // Rounds to the nearest sample; zero or negative seconds give 0, and 0.1 s gives 4410 at 44100
  // Hz.
  return seconds <= 0.0f ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

float SecondsOf(const Signal& signal) {
  return static_cast<float>(signal.size()) / kRate;
}

// The seed is scrambled by a multiply and add (wrapping modulo 2^32); xorshift never leaves a zero
// state, so zero is replaced.
Noise::Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
  if (state_ == 0) {
    state_ = 0x12345678u;
  }
}

float Noise::Unit() {
  // xorshift32: fast, and the same numbers on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits over 2^24 give values in [0, 1) in steps of 2^-24, all exact in a float; 1
  // itself is never returned, so White lies in [-1, 1).
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Noise::White() {
  return Unit() * 2.0f - 1.0f;
}

Curve::Curve(float constant) : points_{{0.0f, constant}} {}

// An empty list becomes a flat zero curve so front() and back() are always valid; the lookup walks
// forward and expects points sorted by time.
Curve::Curve(std::initializer_list<Point> points) : points_(points) {
  if (points_.empty()) {
    points_.push_back({0.0f, 0.0f});
  }
}

// The glide of the later point b decides the segment a-b. Exponential segments interpolate
// magnitudes geometrically, dropping signs: from 1 to 0.001, halfway gives about 0.0316 (-30 dB).
// Equal times are guarded by the 1e-6 minimum.
float Curve::operator()(float seconds) const {
  if (seconds <= points_.front().time) {
    return points_.front().value;
  }
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& a = points_[i - 1];
    const Point& b = points_[i];
    if (seconds < b.time) {
      const float x = (seconds - a.time) / std::max(b.time - a.time, 1e-6f);
      if (b.glide == Glide::Exponential) {
        const float from = std::max(std::abs(a.value), kFloor);
        const float to = std::max(std::abs(b.value), kFloor);
        return from * std::pow(to / from, x);
      }
      return a.value + (b.value - a.value) * x;
    }
  }
  return points_.back().value;
}

Curve Percussive(float attack, float decay) {
  // Percussive(0.002, 0.1): 0 at the start, 1 at 2 ms, 0.001 at 102 ms, then held at 0.001.
  return Curve{{0.0f, 0.0f}, {attack, 1.0f}, {attack + decay, 0.001f, kExp}};
}

Curve Swell(float attack, float hold, float release) {
  return Curve{
      {0.0f, 0.0f}, {attack, 1.0f}, {attack + hold, 1.0f}, {attack + hold + release, 0.001f, kExp}};
}

// The phase starts at 0 and advances by frequency/rate per sample, clamped to 0..0.49 cycles, so
// negative frequencies stop the phase and pitches stay below half the rate; 1000 Hz at 44100 gives
// a step of about 0.0227. The correction gets at least 1e-6 so a zero frequency does not divide by
// zero.
Signal Oscillator(Waveform wave, const Shape& frequency, float seconds, float pulseWidth) {
  Signal out(SampleCount(seconds));
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float step = std::clamp(frequency(TimeOf(i)) / kRate, 0.0f, 0.49f);
    out[i] = OscillatorSample(wave, phase, std::max(step, 1e-6f), pulseWidth);
    phase += step;
    phase -= std::floor(phase);
  }
  return out;
}

// index is the phase deviation in radians; both phases advance from the carrier frequency of the
// same sample and wrap to [0, 1).
Signal FmTone(const Shape& carrier, float ratio, const Shape& index, float seconds) {
  Signal out(SampleCount(seconds));
  float carrierPhase = 0.0f;
  float modulatorPhase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const float f = carrier(t);
    const float modulation = index(t) * std::sin(2.0f * kPi * modulatorPhase);
    out[i] = std::sin(2.0f * kPi * carrierPhase + modulation);
    carrierPhase += f / kRate;
    modulatorPhase += f * ratio / kRate;
    carrierPhase -= std::floor(carrierPhase);
    modulatorPhase -= std::floor(modulatorPhase);
  }
  return out;
}

Signal WhiteNoise(float seconds, uint32_t seed) {
  Noise noise(seed);
  Signal out(SampleCount(seconds));
  for (float& sample : out) {
    sample = noise.White();
  }
  return out;
}

Signal BrownNoise(float seconds, uint32_t seed) {
  Noise noise(seed);
  Signal out(SampleCount(seconds));
  float level = 0.0f;
  for (float& sample : out) {
    // Leaky integration keeps the walk near zero.
    level = level * 0.998f + noise.White() * 0.06f;
    sample = level;
  }
  return out;
}

Signal Crackle(float seconds, const Shape& density, uint32_t seed) {
  Noise noise(seed);
  Signal out(SampleCount(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The chance of a click each sample is density/rate, so 441 per second gives 1% per sample at
    // 44100 Hz. Test and height share one stream, so changing density also changes later heights.
    if (noise.Unit() < density(TimeOf(i)) / kRate) {
      out[i] = noise.White();
    }
  }
  return out;
}

void ApplyGain(Signal& signal, const Shape& gain) {
  for (std::size_t i = 0; i < signal.size(); ++i) {
    signal[i] *= gain(TimeOf(i));
  }
}

void LowPass(Signal& signal, const Shape& cutoff, float resonance) {
  StateVariable(signal, cutoff, resonance, FilterMode::Low);
}

void HighPass(Signal& signal, const Shape& cutoff, float resonance) {
  StateVariable(signal, cutoff, resonance, FilterMode::High);
}

void BandPass(Signal& signal, const Shape& cutoff, float resonance) {
  StateVariable(signal, cutoff, resonance, FilterMode::Band);
}

void Drive(Signal& signal, float amount) {
  // Dividing by tanh(amount) keeps an input of ±1 at ±1; amount is expected to be nonzero.
  const float norm = std::tanh(amount);
  for (float& sample : signal) {
    sample = std::tanh(sample * amount) / norm;
  }
}

void RingModulate(Signal& signal, const Shape& frequency, float depth) {
  float phase = 0.0f;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float carrier = std::sin(2.0f * kPi * phase);
    // The gain swings between 1 - 2·depth and 1: depth 1 multiplies by the sine, depth 0.5 moves
    // the gain between 0 and 1.
    signal[i] *= 1.0f - depth + depth * carrier;
    phase += frequency(TimeOf(i)) / kRate;
    phase -= std::floor(phase);
  }
}

void Echo(Signal& signal, float delay, float feedback, float mix) {
  const std::size_t length = std::max<std::size_t>(1, SampleCount(delay));
  // Enough tail for the echoes to fall by 60 dB.
  const float repeats = std::log(0.001f) / std::log(std::clamp(feedback, 0.01f, 0.95f));
  signal.resize(signal.size() + length * static_cast<std::size_t>(std::ceil(repeats)), 0.0f);
  std::vector<float> line(length, 0.0f);
  std::size_t position = 0;
  for (float& sample : signal) {
    const float delayed = line[position];
    line[position] = sample + delayed * feedback;
    position = (position + 1) % length;
    sample += delayed * mix;
  }
}

void Reverb(Signal& signal, float size, float damping, float mix, float tail) {
  // Comb and all-pass lengths of a classic mono room, in samples at 44100 Hz.
  static constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356,
                                                        1422, 1491, 1557, 1617};
  static constexpr std::array<std::size_t, 4> kAllPasses = {556, 441, 341, 225};
  // size 0..1 maps to comb feedback 0.7..0.98; damping is clamped to 0.95.
  const float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
  std::vector<Comb> combs;
  for (std::size_t length : kCombs) {
    combs.emplace_back(length, feedback, std::clamp(damping, 0.0f, 0.95f));
  }
  std::vector<AllPass> allPasses;
  for (std::size_t length : kAllPasses) {
    allPasses.emplace_back(length);
  }
  signal.resize(signal.size() + SampleCount(tail), 0.0f);
  for (float& sample : signal) {
    float wet = 0.0f;
    for (Comb& comb : combs) {
      // Eight combs run in parallel on the input scaled by 0.015 to keep their sum small, then
      // four all-passes in series.
      wet += comb.Process(sample * 0.015f);
    }
    for (AllPass& allPass : allPasses) {
      wet = allPass.Process(wet);
    }
    // Mix 0.15 keeps the dry part at 0.925 and scales the wet part by 0.45.
    sample = sample * (1.0f - mix * 0.5f) + wet * mix * 3.0f;
  }
}

void MixInto(Signal& target, const Signal& source, float gain, float at) {
  // target only ever grows; samples outside the source are left unchanged.
  const std::size_t offset = SampleCount(at);
  if (target.size() < offset + source.size()) {
    target.resize(offset + source.size(), 0.0f);
  }
  for (std::size_t i = 0; i < source.size(); ++i) {
    target[offset + i] += source[i] * gain;
  }
}

void Finish(Signal& signal, float fadeOut) {
  // DC is removed first so the peak is measured on the filtered signal; a silent signal returns
  // unchanged, unfaded and untrimmed.
  RemoveDc(signal);
  const float loudest = Peak(signal);
  if (loudest <= 0.0f) {
    return;
  }
  // Trimming precedes the fades so the fade-out ends at the new last sample; the fade-in is a
  // fixed 1.5 ms.
  TrimSilentTail(signal, loudest);
  for (float& sample : signal) {
    sample /= loudest;
  }
  FadeEdges(signal, 0.0015f, fadeOut);
}

}  // namespace assets
