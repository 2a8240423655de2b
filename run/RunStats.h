#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {
class TGameMain;
}  // namespace game

namespace run {

// Figures of a run for --stats: how long frames took to compute, how crowded
// the battle got, how much memory the program used at most.
class TRunStats {
 public:
  // One frame's compute time, from the pump's start to the picture presented.
  void AddFrame(double Milliseconds) { FrameTimes.push_back(Milliseconds); }
  // When a frame started, in milliseconds of a steady clock: the pace frames keep.
  void AddFrameStart(double Milliseconds);
  // The counts of the frame just run, for the peaks.
  void Sample(const game::TGameMain& GameMain);

  // Several "name: value" lines.
  std::string Report() const;

  int32_t PeakEnemies = 0;
  int32_t PeakShots = 0;
  int32_t PeakEffects = 0;
  std::vector<double> FrameTimes;
  std::vector<double> FrameIntervals;

 private:
  double LastStart = -1;
};

}  // namespace run
