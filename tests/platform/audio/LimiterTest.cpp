#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr std::size_t Block = 1024;  // frames, as the mixer hands them over
constexpr std::size_t None = static_cast<std::size_t>(-1);
// -1 dBFS, and the rounding of a float product.
constexpr float Threshold = 0.891f * (1 + 1e-6f);

// Stereo frames of a 440 Hz sine at Level, Seconds long, appended to Out.
void AddSine(std::vector<float>& Out, float Level, double Seconds) {
  const auto frames = static_cast<std::size_t>(Seconds * Rate);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(Level * std::sin(2 * std::numbers::pi * 440.0 * i / Rate));
    Out.insert(Out.end(), {v, -v});
  }
}

std::vector<float> Limited(std::vector<float> Samples) {
  platform::TLimiter limiter(Rate, 2);
  for (std::size_t at = 0; at < Samples.size(); at += 2 * Block) {
    const std::size_t count = std::min(2 * Block, Samples.size() - at);
    limiter.Process(std::span<float>(Samples).subspan(at, count));
  }
  return Samples;
}

struct TCase {
  const char* Name;
  std::vector<float> Input;
  float MaxOut;           // no output sample is louder
  std::size_t ExactFrom;  // the frame from which output equals input bit for bit; None: never
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  {
    TCase c{"silence", {}, 0.0f, 0};
    c.Input.assign(2 * Rate, 0.0f);
    cases.push_back(c);
  }
  {
    TCase c{"a sine just under the threshold passes unchanged", {}, 0.88f, 0};
    AddSine(c.Input, 0.88f, 1.0);
    cases.push_back(c);
  }
  {
    // +12 dBFS: a sum of many loud sounds.
    TCase c{"a burst far over the threshold is held under full scale", {}, Threshold, None};
    AddSine(c.Input, 4.0f, 0.5);
    cases.push_back(c);
  }
  {
    // Hold and release bring the gain back to unity within about 1.4 s.
    TCase c{"after a burst the sound passes unchanged again", {}, Threshold, Rate * 9 / 5};
    AddSine(c.Input, 4.0f, 0.2);
    AddSine(c.Input, 0.5f, 2.0);
    cases.push_back(c);
  }
  return cases;
}

TEST(LimiterTest, HoldsPeaksUnderTheThresholdAndLetsQuietSoundThrough) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const std::vector<float> out = Limited(c.Input);
    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    EXPECT_LE(loudest, c.MaxOut);
    if (c.ExactFrom == None) continue;
    std::size_t changed = 0;
    for (std::size_t i = 2 * c.ExactFrom; i < out.size(); ++i) changed += out[i] != c.Input[i];
    EXPECT_EQ(changed, 0u);
  }
}

// A limiter that chopped the tops off would flatten the wave; one that turns
// the gain down keeps its shape: in the steady part of the burst every sample
// is the input times one common gain.
TEST(LimiterTest, ABurstIsTurnedDownNotClipped) {
  std::vector<float> input;
  AddSine(input, 4.0f, 0.5);
  const std::vector<float> out = Limited(input);
  const std::size_t from = 2 * (Rate / 4), to = 2 * (Rate / 4 + 441);
  const float gain = out[from + 40] / input[from + 40];
  EXPECT_NEAR(gain, 0.891f / 4.0f, 0.01f);
  for (std::size_t i = from; i < to; ++i) EXPECT_NEAR(out[i], input[i] * gain, 1e-4f) << i;
}

// The gain glides down ahead of a peak within a block instead of jumping.
TEST(LimiterTest, TheGainRampsDownBeforeAPeakInsideTheBlock) {
  std::vector<float> input(2 * Block, 0.25f);
  input[2 * 900] = input[2 * 900 + 1] = 4.0f;
  platform::TLimiter limiter(Rate, 2);
  std::vector<float> out = input;
  limiter.Process(out);
  EXPECT_LE(out[2 * 900], Threshold);
  EXPECT_EQ(out[2 * 700], 0.25f) << "untouched well before the peak";
  EXPECT_LT(out[2 * 899], 0.25f * 0.3f) << "already turned down just before it";
  const float step = 1.0f / (0.002f * Rate);  // a 2 ms attack
  for (std::size_t f = 700; f < 899; ++f) {
    EXPECT_LE((out[2 * f] - out[2 * (f + 1)]) / 0.25f, step + 1e-5f) << f;
  }
}

}  // namespace
