#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace platform {

// The last stage of the sound: a peak limiter on the mixed output, so that
// however many sounds play at once over the music nothing reaches full scale.
//
// The gain follows what the block needs: it ramps down over the attack ahead
// of a peak in the same block (a peak at the very start of a block is caught
// at once), lets no sample above the threshold, stays down for the hold (so
// it does not wobble between the crests of a low note) and comes back up over
// the release. While no gain reduction is active the samples pass untouched,
// bit for bit, and nothing is delayed.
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
  float Gain() const { return static_cast<float>(Gain_); }

 private:
  int Channels;
  float Threshold;
  float AttackStep;      // the largest rise of the gain per frame, looking back from a peak
  int HoldFrames;        // frames the gain stays down after the last frame that needed it
  double ReleaseFactor;  // share of the distance to unity the gain regains per frame
  double Gain_ = 1.0;    // double: the last steps of the release are finer than a float's
  int HoldLeft = 0;
  std::vector<float> Needed;  // per frame of the block being processed
};

}  // namespace platform
