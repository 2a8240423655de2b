// One battle frame with a crowded field: the game's own battle moves every
// ship and shot, runs the collision pass and queues the frame's sprites
// (rendering is left out), measured against the pass's bare arithmetic: the
// same squared-distance tests over plain arrays.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/SXSceneEx.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_HitGrid.h"
#include "game/GameBattle_HitTest.h"
#include "game/GameBattle_Shot.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace {

using platform::TVector2;

// The field the ships and shots are scattered over: within the 1000 pixels
// where bolts live.
constexpr float FieldRadius = 950.0f;

// The real game in its (offscreen) window with a battle of game type 0 started.
class TBattleBench {
 public:
  TBattleBench() {
    std::filesystem::current_path(MIRSEL_RUN_DIR);
    Form = std::make_unique<game::TMainForm>(Application, Clock);
    Main().Title->Cursor = 0;
    Main().SetMode(game::ModeBattle);
  }

  game::TGameMain& Main() { return *Form->GameMain; }
  game::TGameBattle& Battle() { return *Main().Battle; }

  // The same field before every measured frame: Enemies ships of the three
  // kinds (as the late levels mix them) and Shots bolts of the player's, all
  // flying in random directions.
  void Fill(int Enemies, int Shots) {
    game::TGameBattle& battle = Battle();
    battle.Fighter->Start();
    battle.Enemy->Start();
    battle.Shot->Start();
    battle.EnemyShot->Start();
    battle.Effect->Start();
    platform::SetRandSeed(1);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-FieldRadius, FieldRadius);
    std::uniform_real_distribution<float> angle(0.0f, static_cast<float>(platform::TwoPi));
    const auto spot = [&] {
      TVector2 p{};
      do {
        p = {coordinate(random), coordinate(random)};
      } while (p.X * p.X + p.Y * p.Y > FieldRadius * FieldRadius);
      return p;
    };
    for (int i = 0; i < Enemies; ++i) {
      const int kind = i % 10 < 7 ? 0 : i % 10 < 9 ? 1 : 2;
      battle.Enemy->AddEnemy(kind, spot(), angle(random));
    }
    for (int i = 0; i < Shots; ++i) {
      battle.Shot->AddNormalShot(spot(), 0xFF00FF00, angle(random), 30, 300);
    }
    // No wave joins in, and the level stays.
    battle.SpawnTimer.Count = 1000000;
    battle.LevelCounter.Count = 600;
  }

  // Renders and so empties the scene's queues, outside the measurement.
  void Flush() { Main().Scene->Render(); }

 private:
  platform::TSystemClock Clock;
  platform::TApplication Application;
  std::unique_ptr<game::TMainForm> Form;
};

TBattleBench& Bench() {
  static TBattleBench bench;
  return bench;
}

// Time per frame, and per pair of a shot and a ship the pass had to consider.
void BM_BattleFrame(benchmark::State& State) {
  const int enemies = static_cast<int>(State.range(0));
  const int shots = static_cast<int>(State.range(1));
  TBattleBench& bench = Bench();
  for (auto _ : State) {
    State.PauseTiming();
    bench.Fill(enemies, shots);
    State.ResumeTiming();
    bench.Battle().Frame();
    State.PauseTiming();
    bench.Flush();
    State.ResumeTiming();
  }
  const double pairs = static_cast<double>(enemies) * shots;
  if (pairs > 0) {
    State.counters["per_pair"] = benchmark::Counter(
        pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

BENCHMARK(BM_BattleFrame)
    ->Args({100, 100})
    ->Args({100, 0})
    ->Args({1000, 1000})
    ->Args({1000, 0})
    ->Args({3000, 3000})
    ->Args({3000, 0})
    ->Unit(benchmark::kMillisecond);

// The collision pass alone on the same field, through every pair or through
// the ship grid (the pass's calls are the same; the grid's cost is counted).
template <bool BroadPhase>
void BM_HitTestPass(benchmark::State& State) {
  const int enemies = static_cast<int>(State.range(0));
  const int shots = static_cast<int>(State.range(1));
  TBattleBench& bench = Bench();
  game::THitGrids grids;
  for (auto _ : State) {
    State.PauseTiming();
    bench.Fill(enemies, shots);
    State.ResumeTiming();
    if constexpr (BroadPhase) {
      game::HitTestBroadPhase(bench.Battle(), grids);
    } else {
      game::HitTestAllPairs(bench.Battle());
    }
  }
}

BENCHMARK(BM_HitTestPass<false>)
    ->Args({1000, 1000})
    ->Args({3000, 3000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestPass<true>)
    ->Args({1000, 1000})
    ->Args({3000, 3000})
    ->Unit(benchmark::kMillisecond);

// The same tests with nothing around them, over plain arrays: float
// differences squared and summed in extended precision, as the pass decides
// (Exact), or in float, as its quick first test runs.
template <bool Exact>
void BM_BarePairs(benchmark::State& State) {
  const int n = static_cast<int>(State.range(0));
  std::mt19937 random(1);
  std::uniform_real_distribution<float> coordinate(-FieldRadius, FieldRadius);
  std::vector<float> sx(n), sy(n), ex(n), ey(n);
  for (int i = 0; i < n; ++i) {
    sx[i] = coordinate(random);
    sy[i] = coordinate(random);
    ex[i] = coordinate(random);
    ey[i] = coordinate(random);
  }
  for (auto _ : State) {
    int64_t hits = 0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const float dx = sx[i] - ex[j];
        const float dy = sy[i] - ey[j];
        if constexpr (Exact) {
          hits +=
              static_cast<platform::Extended>(dx) * dx + static_cast<platform::Extended>(dy) * dy <
              400.0L;
        } else {
          hits += dx * dx + dy * dy < 400.0f;
        }
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  State.counters["per_pair"] =
      benchmark::Counter(static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(BM_BarePairs<true>)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePairs<false>)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Measured without a display by default; set SDL_VIDEODRIVER to measure in a real window.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
