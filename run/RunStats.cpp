/*
 * Gathers the figures for --stats: each frame's compute time, the intervals between frame starts,
 * and the peak battle counts. Report sorts copies of the times into nearest-rank percentiles and
 * adds the process's peak memory.
 */
#include "run/RunStats.h"

#include <algorithm>
#include <cstdio>

#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Shot.h"
#include "game/GameMain.h"
#include "platform/system/ProcessMemory.h"

namespace run {

namespace {

// Every shot kind a shot list holds: normal shots, power shots and blasters.
int32_t ShotCount(const game::TShot& Shot) {
  return static_cast<int32_t>(Shot.NormalShots.size() + Shot.PowerShots.size() +
                              Shot.Blasters.size());
}

// The value below which Share of the sorted values lie (nearest rank).
double Percentile(const std::vector<double>& Sorted, double Share) {
  if (Sorted.empty()) return 0;
  // Rounds Share*(n-1) to the nearest index. With 5 values, 0.99 gives 4.46, index 4, the largest;
  // with 4 values, 0.5 gives index 2, the upper of the two middle ones.
  const auto rank = static_cast<size_t>(Share * static_cast<double>(Sorted.size() - 1) + 0.5);
  return Sorted[std::min(rank, Sorted.size() - 1)];
}

std::string Milliseconds(double Value) {
  char text[32];
  // Three decimals, e.g. 16.6667 gives "16.667 ms".
  std::snprintf(text, sizeof text, "%.3f ms", Value);
  return text;
}

}  // namespace

void TRunStats::Sample(const game::TGameMain& GameMain) {
  // Nothing is counted outside battle, and Battle is dereferenced only in battle mode.
  if (GameMain.Mode != game::ModeBattle) return;
  const game::TGameBattle& battle = *GameMain.Battle;
  PeakEnemies = std::max(PeakEnemies, battle.Enemy->Count());
  // Player and enemy shots are counted together.
  PeakShots = std::max(PeakShots, ShotCount(*battle.Shot) + ShotCount(*battle.EnemyShot));
  PeakEffects = std::max(PeakEffects, static_cast<int32_t>(battle.Effect->Effects.size()));
}

void TRunStats::AddFrameStart(double Milliseconds) {
  // The first call only stores its time, since LastStart starts at -1, so n starts give n-1
  // intervals.
  if (LastStart >= 0) FrameIntervals.push_back(Milliseconds - LastStart);
  LastStart = Milliseconds;
}

std::string TRunStats::Report() const {
  // Sorting a copy leaves the recorded order as it was; with no frames, every time figure is 0.
  std::vector<double> sorted = FrameTimes;
  std::sort(sorted.begin(), sorted.end());
  std::string text = "frames: " + std::to_string(sorted.size()) + "\n";
  text += "frame time median: " + Milliseconds(Percentile(sorted, 0.5)) + "\n";
  text += "frame time p99: " + Milliseconds(Percentile(sorted, 0.99)) + "\n";
  text += "frame time max: " + Milliseconds(sorted.empty() ? 0 : sorted.back()) + "\n";
  // From one frame's start to the next: the pace in a window; a headless run does not wait.
  if (!FrameIntervals.empty()) {
    std::vector<double> intervals = FrameIntervals;
    std::sort(intervals.begin(), intervals.end());
    text += "frame interval median: " + Milliseconds(Percentile(intervals, 0.5)) + "\n";
    text += "frame interval p99: " + Milliseconds(Percentile(intervals, 0.99)) + "\n";
  }
  text += "peak enemies: " + std::to_string(PeakEnemies) + "\n";
  text += "peak shots: " + std::to_string(PeakShots) + "\n";
  text += "peak effects: " + std::to_string(PeakEffects) + "\n";
  text += "peak memory: " + std::to_string(platform::PeakMemoryKiB()) + " KiB\n";
  return text;
}

}  // namespace run
