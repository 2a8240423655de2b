// How the frame pump waits: the game's real window, pump and frames at the
// 16 ms pace, measuring what waiting costs the CPU and how evenly frames start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace {

// Reads the given POSIX CPU-time clock and returns its value in seconds.
double CpuSeconds(clockid_t Clock) {
  timespec ts{};
  clock_gettime(Clock, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Runs the real game window until frames + 1 frames have started, which gives frames intervals
// between them. It then reports thread and process CPU against wall time, along with the spread of
// frame start intervals.
void BM_FramePacing(benchmark::State& State) {
  const int frames = static_cast<int>(State.range(0));
  std::filesystem::current_path(MIRSEL_RUN_DIR);
  for (auto _ : State) {
    platform::TSystemClock clock;
    platform::TApplication application;
    game::TMainForm form(application, clock);
    // The original idle handler is copied before OnIdle is replaced; otherwise the wrapper would
    // call itself.
    auto pump = application.OnIdle;
    std::vector<double> starts;
    double frameCpu = 0;
    application.OnIdle = [&](bool& Done) {
      // A frame is counted only when this pump call changed LastFrameTime, and waiting calls are
      // not counted.
      const uint32_t before = form.LastFrameTime;
      // The start time is taken before the pump runs, so the intervals measure when frames begin.
      const double start = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
      const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
      pump(Done);
      if (form.LastFrameTime != before) {
        frameCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        starts.push_back(start);
        // Stopping only after frames + 1 starts gives frames intervals: for 600, 601 starts and
        // 600 intervals.
        if (static_cast<int>(starts.size()) > frames) application.Terminate();
      }
    };
    const double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wallStart = std::chrono::steady_clock::now();
    application.Run(clock);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;

    // At least two frame starts are needed; the counters below index the first and last intervals.
    std::vector<double> intervals;
    for (size_t i = 1; i < starts.size(); ++i) intervals.push_back(starts[i] - starts[i - 1]);
    std::sort(intervals.begin(), intervals.end());
    double sum = 0;
    for (double v : intervals) sum += v;
    // The pump's thread: everything but the frames themselves is waiting.
    State.counters["waiting_cpu_percent"] = 100.0 * (cpu - frameCpu) / wall;
    // The whole process, sound mixing included.
    State.counters["process_cpu_percent"] = 100.0 * processCpu / wall;
    // This averages over all recorded frames, which is the number of starts.
    State.counters["frame_cpu_ms"] = 1000.0 * frameCpu / static_cast<double>(starts.size());
    State.counters["interval_mean_ms"] = sum / static_cast<double>(intervals.size());
    State.counters["interval_min_ms"] = intervals.front();
    // With 600 intervals, the median is taken at index 300 and the 99th percentile at index 594.
    State.counters["interval_p50_ms"] = intervals[intervals.size() / 2];
    State.counters["interval_p99_ms"] = intervals[intervals.size() * 99 / 100];
    State.counters["interval_max_ms"] = intervals.back();
  }
}

// Runs a single iteration of 600 frames, since each iteration builds and runs a whole game window.
BENCHMARK(BM_FramePacing)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // Measured without a display by default; set SDL_VIDEODRIVER to measure in a real window.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // A zero overwrite flag keeps any driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
