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

float FramesOf(float Ms, int SampleRate) {
  return std::max(1.0f, Ms * static_cast<float>(SampleRate) / 1000.0f);
}

}  // namespace

TLimiter::TLimiter(int SampleRate, int AChannels, TSettings Settings)
    : Channels(std::max(1, AChannels)),
      Threshold(Settings.Threshold),
      AttackStep(1.0f / FramesOf(Settings.AttackMs, SampleRate)),
      HoldFrames(static_cast<int>(FramesOf(Settings.HoldMs, SampleRate))),
      ReleaseFactor(1.0 - std::exp(-1.0 / FramesOf(Settings.ReleaseMs, SampleRate))) {
  Needed.reserve(UsualBlockFrames);
}

void TLimiter::Process(std::span<float> Samples) {
  const std::size_t frames = Samples.size() / static_cast<std::size_t>(Channels);
  Needed.resize(frames);
  bool limiting = Gain_ < 1.0;
  for (std::size_t f = 0; f < frames; ++f) {
    float peak = 0.0f;
    for (int c = 0; c < Channels; ++c) peak = std::max(peak, std::fabs(Samples[f * Channels + c]));
    Needed[f] = peak > Threshold ? Threshold / peak : 1.0f;
    limiting = limiting || Needed[f] < 1.0f;
  }
  if (!limiting) return;
  // Looking back from each peak, the gain may be at most one attack ramp
  // above what the peak needs: it glides down instead of jumping.
  for (std::size_t f = frames; f-- > 1;) {
    Needed[f - 1] = std::min(Needed[f - 1], Needed[f] + AttackStep);
  }
  for (std::size_t f = 0; f < frames; ++f) {
    double gain = Gain_;
    if (HoldLeft > 0) {
      --HoldLeft;
    } else {
      gain += (1.0 - gain) * ReleaseFactor;
      if (gain > 1.0 - UnityDistance) gain = 1.0;
    }
    if (Needed[f] < gain) {
      gain = Needed[f];
      HoldLeft = HoldFrames;
    }
    Gain_ = gain;
    if (Gain_ == 1.0) continue;
    const auto g = static_cast<float>(Gain_);
    for (int c = 0; c < Channels; ++c) Samples[f * Channels + c] *= g;
  }
}

}  // namespace platform
