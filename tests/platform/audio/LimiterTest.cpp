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

// The music's limiter, in blocks of Block frames (0: all at once).
std::vector<float> LookedAhead(std::vector<float> Samples, std::size_t Block,
                               platform::TLookAheadLimiter::TSettings Settings = {}) {
  platform::TLookAheadLimiter limiter(Rate, 2, Settings);
  const std::size_t step = Block == 0 ? Samples.size() : 2 * Block;
  for (std::size_t at = 0; at < Samples.size(); at += step) {
    limiter.Process(std::span<float>(Samples).subspan(at, std::min(step, Samples.size() - at)));
  }
  return Samples;
}

// Frames the music's limiter delays the sound by, at its usual look-ahead.
std::size_t LatencyFrames() {
  return static_cast<std::size_t>(platform::TLookAheadLimiter(Rate, 2, {}).LatencyFrames());
}

// Stereo frames at a steady Level (the top of a long low note), appended to Out.
void AddLevel(std::vector<float>& Out, float Level, std::size_t Frames) {
  Out.insert(Out.end(), 2 * Frames, Level);
}

// Runs of 3 or more equal samples in the left channel at the loudest level.
std::size_t FlatTops(const std::vector<float>& Samples) {
  float loudest = 0.0f;
  for (float s : Samples) loudest = std::max(loudest, std::fabs(s));
  std::size_t runs = 0, run = 1;
  for (std::size_t i = 2; i < Samples.size(); i += 2) {
    run = Samples[i] == Samples[i - 2] && std::fabs(Samples[i]) == loudest ? run + 1 : 1;
    runs += run == 3;
  }
  return runs;
}

struct TLookAheadCase {
  const char* Name;
  std::vector<float> Input;
  bool Waves = true;  // false: the input is flat itself
};

std::vector<TLookAheadCase> LookAheadCases() {
  std::vector<TLookAheadCase> cases;
  {
    TLookAheadCase c{"a burst far over the threshold", {}};
    AddSine(c.Input, 0.5f, 0.1);
    AddSine(c.Input, 4.0f, 0.3);
    AddSine(c.Input, 0.5f, 1.0);
    cases.push_back(c);
  }
  {
    // A crest that needs the gain barely less down than a louder one before
    // it, just as that one's 25 ms hold ends: the rising gain must not pass
    // what the crest needs while the crest is still in the look-ahead.
    TLookAheadCase c{"a crest as the hold of a louder one ends", {}, false};
    AddLevel(c.Input, 0.5f, 100);
    AddLevel(c.Input, 1.0f, 10);
    AddLevel(c.Input, 0.5f, Rate / 40 - 20);
    AddLevel(c.Input, 0.9999f, 1);
    AddLevel(c.Input, 0.5f, Rate / 10);
    cases.push_back(c);
  }
  {
    TLookAheadCase c{"drum hits over a low note", {}};
    AddSine(c.Input, 0.6f, 1.0);
    for (std::size_t hit = 0; hit < 4; ++hit) {
      for (std::size_t i = 0; i < 200; ++i) {
        c.Input[2 * (hit * Rate / 4 + 500 + i)] += (i % 2 == 0 ? 1.5f : -1.5f) * (1 - i / 200.0f);
      }
    }
    cases.push_back(c);
  }
  return cases;
}

// The music is turned down smoothly ahead of each peak, never cut flat at the
// threshold, and it comes out the same whether the player hands it over in the
// mixer's blocks or the tune renderer all at once.
TEST(LimiterTest, TheLookAheadLimiterTurnsPeaksDownWithoutCuttingThem) {
  for (const TLookAheadCase& c : LookAheadCases()) {
    SCOPED_TRACE(c.Name);
    const std::vector<float> whole = LookedAhead(c.Input, 0);
    float loudest = 0.0f;
    for (float s : whole) loudest = std::max(loudest, std::fabs(s));
    EXPECT_LE(loudest, Threshold);
    EXPECT_GT(loudest, 0.85f) << "turned down further than needed";
    if (c.Waves) {
      EXPECT_EQ(FlatTops(whole), 0u);
    }
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, Block, std::size_t{4096}}) {
      EXPECT_TRUE(LookedAhead(c.Input, block) == whole) << "in blocks of " << block;
    }
  }
}

// Under the threshold the music only comes out the look-ahead later, bit for
// bit; over it, the gain glides down across the look-ahead instead of jumping.
TEST(LimiterTest, TheLookAheadLimiterDelaysQuietSoundAndGlidesDownBeforeAPeak) {
  std::vector<float> input;
  AddSine(input, 0.88f, 0.5);
  const std::size_t peak = input.size() / 2;
  AddLevel(input, 4.0f, 1);
  AddLevel(input, 0.25f, Rate / 10);
  const std::vector<float> out = LookedAhead(input, Block);
  const std::size_t latency = LatencyFrames();
  ASSERT_GT(latency, 40u);
  for (std::size_t f = 0; f < latency; ++f) EXPECT_EQ(out[2 * f], 0.0f) << f;
  std::size_t changed = 0;
  for (std::size_t f = latency; f < peak - latency; ++f)
    changed += out[2 * f] != input[2 * (f - latency)];
  EXPECT_EQ(changed, 0u);
  EXPECT_LE(out[2 * (peak + latency)], Threshold);
  // The gain falls from 1 to 0.891 / 4 in equal steps over the look-ahead.
  const float step = (1.0f - 0.891f / 4.0f) / static_cast<float>(latency + 1);
  for (std::size_t f = peak; f < peak + latency; ++f) {
    const float before = out[2 * f] / input[2 * (f - latency)];
    const float after = out[2 * (f + 1)] / input[2 * (f + 1 - latency)];
    EXPECT_NEAR(before - after, step, 1e-3f) << f;
  }
}

}  // namespace
