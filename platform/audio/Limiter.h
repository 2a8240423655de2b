#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// How a limiter's gain comes back to unity after a peak: it stays down for the
// hold (so that it does not wobble between the crests of a low note), then
// regains a share of the distance to unity each frame over the release.
class TGainRecovery {
 public:
  TGainRecovery(int SampleRate, float HoldMs, float ReleaseMs);

  // The gain of the next frame: the recovering gain, or Needed if that is lower
  // (which starts the hold again).
  double Next(double Needed);
  double Gain() const { return Gain_; }

 private:
  int HoldFrames;        // the gain stays down this long after the last frame that needed it
  double ReleaseFactor;  // share of the distance to unity the gain regains per frame
  double Gain_ = 1.0;    // double: the last steps of the release are finer than a float's
  int HoldLeft = 0;
};

// The last stage of the sound: a peak limiter on the mixed output, so that
// however many sounds play at once over the music nothing reaches full scale.
//
// The gain follows what the block needs: it ramps down over the attack ahead
// of a peak in the same block (a peak at the very start of a block is caught
// at once), lets no sample above the threshold, stays down for the hold and
// comes back up over the release. While no gain reduction is active the
// samples pass untouched, bit for bit, and nothing is delayed.
class TLimiter {
 public:
  struct TSettings {
    float Threshold = 0.891f;  // -1 dBFS
    float AttackMs = 2.0f;
    float HoldMs = 25.0f;  // longer than half the period of a 40 Hz bass note
    float ReleaseMs = 150.0f;
  };

  TLimiter(int SampleRate, int Channels, TSettings Settings);
  TLimiter(int SampleRate, int Channels) : TLimiter(SampleRate, Channels, TSettings{}) {}

  // Limits interleaved float samples in place; a partial frame at the end is
  // left as it is.
  void Process(std::span<float> Samples);

  // The gain applied to the last frame; 1 when the limiter is idle.
  float Gain() const { return static_cast<float>(Recovery.Gain()); }

 private:
  int Channels;
  float Threshold;
  float AttackStep;  // the largest rise of the gain per frame, looking back from a peak
  TGainRecovery Recovery;
  std::vector<float> Needed;  // per frame of the block being processed
};

// A limiter for a sound that must keep its shape (the music): it sees each
// peak a look-ahead before it plays and glides the gain down over the whole
// look-ahead (a frame's gain is the mean of the gains wanted over the
// look-ahead after it, each at most what every frame of the look-ahead needs),
// so that the peak arrives at the threshold at most and no sample is cut; then
// the gain holds and comes back up as TLimiter's does. The sound comes out the
// look-ahead later, the same whatever the size of the blocks it is handed in.
class TLookAheadLimiter {
 public:
  struct TSettings {
    float Threshold = 0.891f;
    float LookAheadMs = 2.0f;
    float HoldMs = 25.0f;
    float ReleaseMs = 150.0f;
  };

  TLookAheadLimiter(int SampleRate, int Channels, TSettings Settings);

  // Limits interleaved float samples in place, each frame giving way to the
  // one LatencyFrames earlier; a partial frame at the end is left as it is.
  void Process(std::span<float> Samples);

  // How many frames later the sound comes out.
  int LatencyFrames() const { return Latency; }

 private:
  int Channels;
  float Threshold;
  int Latency;
  TGainRecovery Recovery;
  // The frames waiting to come out, interleaved; for the last Latency + 1
  // frames, the gain each needs and the gain wanted in fixed point (their
  // running sum is exact, so that rounding never drifts above what a peak needs).
  std::vector<float> Delayed;
  std::vector<float> Needed;
  std::vector<int64_t> Gains;
  int64_t GainSum;
  std::size_t DelayAt = 0;  // the oldest frame of each ring
  std::size_t GainAt = 0;
};

}  // namespace platform
