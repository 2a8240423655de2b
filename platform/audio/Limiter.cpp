#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Once the release has brought the gain this close to unity (-80 dB of
// difference, far below hearing) the limiter lets the samples through untouched.
constexpr double UnityDistance = 1e-4;

// A block as long as the mixer's usual buffer needs no allocation on the
// audio thread.
constexpr std::size_t UsualBlockFrames = 4096;

// Unity gain in the look-ahead limiter's fixed point.
constexpr int64_t FixedUnity = int64_t{1} << 40;

float FramesOf(float Ms, int SampleRate) {
  return std::max(1.0f, Ms * static_cast<float>(SampleRate) / 1000.0f);
}

// The gain that brings the frame's loudest channel down to Threshold; 1 if it
// is not above it.
float NeededGain(std::span<const float> Frame, float Threshold) {
  float peak = 0.0f;
  for (const float sample : Frame) peak = std::max(peak, std::fabs(sample));
  return peak > Threshold ? Threshold / peak : 1.0f;
}

}  // namespace

TGainRecovery::TGainRecovery(int SampleRate, float HoldMs, float ReleaseMs)
    : HoldFrames(static_cast<int>(FramesOf(HoldMs, SampleRate))),
      ReleaseFactor(1.0 - std::exp(-1.0 / FramesOf(ReleaseMs, SampleRate))) {}

double TGainRecovery::Next(double Needed) {
  if (HoldLeft > 0) {
    --HoldLeft;
  } else {
    Gain_ += (1.0 - Gain_) * ReleaseFactor;
    if (Gain_ > 1.0 - UnityDistance) Gain_ = 1.0;
  }
  if (Needed < Gain_) {
    Gain_ = Needed;
    HoldLeft = HoldFrames;
  }
  return Gain_;
}

TLimiter::TLimiter(int SampleRate, int AChannels, TSettings Settings)
    : Channels(std::max(1, AChannels)),
      Threshold(Settings.Threshold),
      AttackStep(1.0f / FramesOf(Settings.AttackMs, SampleRate)),
      Recovery(SampleRate, Settings.HoldMs, Settings.ReleaseMs) {
  Needed.reserve(UsualBlockFrames);
}

void TLimiter::Process(std::span<float> Samples) {
  const std::size_t frames = Samples.size() / static_cast<std::size_t>(Channels);
  Needed.resize(frames);
  bool limiting = Recovery.Gain() < 1.0;
  for (std::size_t f = 0; f < frames; ++f) {
    Needed[f] = NeededGain(Samples.subspan(f * Channels, Channels), Threshold);
    limiting = limiting || Needed[f] < 1.0f;
  }
  if (!limiting) return;
  // Looking back from each peak, the gain may be at most one attack ramp
  // above what the peak needs: it glides down instead of jumping.
  for (std::size_t f = frames; f-- > 1;) {
    Needed[f - 1] = std::min(Needed[f - 1], Needed[f] + AttackStep);
  }
  for (std::size_t f = 0; f < frames; ++f) {
    const double gain = Recovery.Next(Needed[f]);
    if (gain == 1.0) continue;
    const auto g = static_cast<float>(gain);
    for (int c = 0; c < Channels; ++c) Samples[f * Channels + c] *= g;
  }
}

TLookAheadLimiter::TLookAheadLimiter(int SampleRate, int AChannels, TSettings Settings)
    : Channels(std::max(1, AChannels)),
      Threshold(Settings.Threshold),
      Latency(static_cast<int>(FramesOf(Settings.LookAheadMs, SampleRate))),
      Recovery(SampleRate, Settings.HoldMs, Settings.ReleaseMs),
      Delayed(static_cast<std::size_t>(Latency * Channels), 0.0f),
      Needed(static_cast<std::size_t>(Latency + 1), 1.0f),
      Gains(Needed.size(), FixedUnity),
      GainSum(FixedUnity * (Latency + 1)) {}

void TLookAheadLimiter::Process(std::span<float> Samples) {
  const std::size_t frames = Samples.size() / static_cast<std::size_t>(Channels);
  const auto window = static_cast<double>(FixedUnity) * static_cast<double>(Gains.size());
  for (std::size_t f = 0; f < frames; ++f) {
    const std::span<float> frame = Samples.subspan(f * Channels, Channels);
    Needed[GainAt] = NeededGain(frame, Threshold);
    // Not back up while a frame of the look-ahead still needs it down (the
    // hold of a louder peak before may end sooner); rounded down, so that the
    // mean never rises above a wanted gain.
    const double lowest = *std::min_element(Needed.begin(), Needed.end());
    const auto wanted = static_cast<int64_t>(std::min(Recovery.Next(Needed[GainAt]), lowest) *
                                             static_cast<double>(FixedUnity));
    GainSum += wanted - Gains[GainAt];
    Gains[GainAt] = wanted;
    GainAt = (GainAt + 1) % Gains.size();
    const auto gain = static_cast<float>(static_cast<double>(GainSum) / window);
    // Out goes the frame that came in Latency frames ago; this one waits in its place.
    const std::span<float> waiting =
        std::span<float>(Delayed).subspan(DelayAt * Channels, Channels);
    std::swap_ranges(frame.begin(), frame.end(), waiting.begin());
    DelayAt = (DelayAt + 1) % static_cast<std::size_t>(Latency);
    for (float& sample : frame) sample *= gain;
  }
}

}  // namespace platform
