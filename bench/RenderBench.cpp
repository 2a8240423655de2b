// Rendering a crowded battle: the frames the game queues, drawn through the
// game's scene, against the very same quads in the same order sent straight
// to SDL_RenderGeometry with one call per run of equal texture, blend and
// filter (the limit our layer is measured against), and against one call for
// all of them with no change of state at all (what the changes cost). The
// three are interleaved round by round, so the ratios come from one run.
// The scene draws each textured quad as the parts of its cell that change the
// picture (scene_ms); the same scene drawing every quad whole (whole_ms) is
// the baseline it is measured against, in the same rounds, and so are the
// pixels each fills (filled_parts, filled_whole).
// Two kinds of frame: a crowded battle (hundreds of small sprites) and the
// fighter's explosion (rings grown over the whole picture).
//
// Run it under an X server for the OpenGL renderer (Mesa's rasteriser here):
//   xvfb-run -a -s '-screen 0 1024x768x24' build/bench/RenderBench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "game/GameBattle_Shot.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"
#include "platform/video/CpuCompositor.h"
#include "platform/video/DGCarad.h"
#include "platform/video/SXScene.h"

namespace {

using platform::TSXPolygon;
using platform::TVector2;

constexpr int CapturedFrames = 20;
constexpr int Rounds = 5;

class TClockStub : public platform::TClock {
 public:
  uint32_t Now = 0;
  uint32_t Milliseconds() const override { return Now; }
  void SleepUntil(uint32_t Due) override { Now = Due; }
};

// One run of quads that share texture, blend and filter: one draw call.
struct TRun {
  platform::TDGTexture* Texture;
  int32_t Blend;
  bool Filter;
  std::vector<SDL_Vertex> Vertices;
  std::vector<int> Indices;
};

SDL_BlendMode BlendOf(int32_t Blend) {
  switch (Blend) {
    case 1:
      return SDL_BLENDMODE_ADD;
    case 4:
      return SDL_BLENDMODE_MOD;
    default:
      return SDL_BLENDMODE_BLEND;  // the game queues additive and alpha blends only
  }
}

void AddQuad(TRun& Run, const TSXPolygon& P) {
  const int base = static_cast<int>(Run.Vertices.size());
  for (const auto& v : P.Vertices) {
    const uint32_t c = v.Diffuse;
    Run.Vertices.push_back({{P.Position.X + v.X, P.Position.Y + v.Y},
                            {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                             static_cast<Uint8>(c), static_cast<Uint8>(c >> 24)},
                            {v.U, v.V}});
  }
  for (int i : {0, 1, 2, 1, 3, 2}) Run.Indices.push_back(base + i);
}

std::vector<TRun> Runs(const std::vector<TSXPolygon>& Quads) {
  std::vector<TRun> runs;
  for (const TSXPolygon& q : Quads) {
    if (runs.empty() || runs.back().Texture != q.Texture || runs.back().Blend != q.Blend ||
        runs.back().Filter != q.Filter) {
      runs.push_back({q.Texture, q.Blend, q.Filter, {}, {}});
    }
    AddQuad(runs.back(), q);
  }
  return runs;
}

// The real game with a crowded battle of game type 0, in a window of the
// renderer named by SDL_RENDER_DRIVER.
class TRenderBench {
 public:
  TRenderBench() {
    std::filesystem::current_path(MIRSEL_RUN_DIR);
    Form = std::make_unique<game::TMainForm>(Application, Clock);
    Main().Title->Cursor = 0;
    platform::SetRandSeed(7);
    Main().SetMode(game::ModeBattle);
    Main().OnBeforeRender = [this] { Last = Main().Scene->OverlayQueue(); };
  }
  ~TRenderBench() { Main().OnBeforeRender = nullptr; }

  game::TGameMain& Main() { return *Form->GameMain; }
  SDL_Renderer* Renderer() { return Form->DGCarad->Renderer(); }

  // Hundreds of ships, shots and effects in and around the screen, played on
  // for a while so that they fire, burn and explode; the frames' quads kept.
  std::vector<std::vector<TSXPolygon>> CaptureHeavyFrames() {
    game::TGameBattle& battle = *Main().Battle;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-300, 300), y(-220, 220), turn(0, 6.28f);
    for (int i = 0; i < 300; ++i)
      battle.Enemy->AddEnemy(i % 3, {x(random), y(random)}, turn(random));
    for (int i = 0; i < 400; ++i) {
      battle.Shot->AddNormalShot({x(random), y(random)}, 0xFF40FF40, turn(random), 6, 1);
      battle.EnemyShot->AddNormalShot({x(random), y(random)}, 0xFFFFFF00, turn(random), 6, 1);
    }
    for (int i = 0; i < 300; ++i) {
      battle.Effect->AddBall({x(random), y(random)}, {0, 0}, 2, 0xFFFF8040);
      battle.Effect->AddBomb({x(random), y(random)}, {0, 0}, 2);
    }
    battle.SpawnTimer.Count = 1000000;
    std::vector<std::vector<TSXPolygon>> frames;
    for (int i = 0; i < CapturedFrames; ++i) {
      battle.Fighter->Shield = 10000;
      Frame();
      frames.push_back(Last);
    }
    return frames;
  }

  // The fighter blown up at the start of a battle: its bombs and the rings
  // that grow from it, every other frame while they fill the picture.
  std::vector<std::vector<TSXPolygon>> CaptureExplosionFrames() {
    game::TFighter& fighter = *Main().Battle->Fighter;
    Frame();
    fighter.Shield = 0;
    fighter.Armor = 0;
    fighter.Invulnerability = 0;
    fighter.Damage(1000000);
    std::vector<std::vector<TSXPolygon>> frames;
    for (int i = 0; i < 2 * CapturedFrames; ++i) {
      Frame();
      if (i % 2 == 0) frames.push_back(Last);
    }
    return frames;
  }

  // Waits until the renderer has really drawn (the GL pipeline is flushed, the
  // CPU compositor's queue drawn).
  void Finish() {
    if (platform::TCpuCompositor* compositor = Form->DGCarad->Compositor()) {
      compositor->Pixels();
      return;
    }
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }

  void DrawThroughScene(platform::TSXScene& Scene, const std::vector<TSXPolygon>& Quads) {
    Form->DGCarad->BeginScene();
    Form->DGCarad->Clear(0);
    for (const TSXPolygon& q : Quads) Scene.PushPolygon(q);
    Scene.Render();
    Form->DGCarad->EndScene();
    Finish();
  }

  void DrawRuns(const std::vector<TRun>& Frame) {
    Form->DGCarad->BeginScene();
    Form->DGCarad->Clear(0);
    for (const TRun& run : Frame) {
      SDL_Texture* handle = run.Texture ? run.Texture->Handle(run.Filter) : nullptr;
      if (handle)
        SDL_SetTextureBlendMode(handle, BlendOf(run.Blend));
      else
        SDL_SetRenderDrawBlendMode(Renderer(), BlendOf(run.Blend));
      SDL_RenderGeometry(Renderer(), handle, run.Vertices.data(),
                         static_cast<int>(run.Vertices.size()), run.Indices.data(),
                         static_cast<int>(run.Indices.size()));
    }
    SDL_RenderFlush(Renderer());
    Finish();
  }

 private:
  void Frame() {
    Application.ProcessMessages();
    Clock.Now = Form->LastFrameTime + Form->FrameInterval;
    bool done = true;
    Form->AppIdle(done);
  }

  TClockStub Clock;
  platform::TApplication Application;
  std::unique_ptr<game::TMainForm> Form;
  std::vector<TSXPolygon> Last;
};

template <typename F>
double Milliseconds(F&& Draw) {
  const auto start = std::chrono::steady_clock::now();
  Draw();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

using TCapture = std::vector<std::vector<TSXPolygon>> (TRenderBench::*)();

void DrawFrames(benchmark::State& State, const char* Driver, TCapture Capture) {
  setenv("SDL_RENDER_DRIVER", Driver, 1);
  TRenderBench bench;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(bench.Renderer(), &info);
  if (std::string(info.name) != Driver) {
    State.SkipWithError((std::string("renderer ") + Driver + " not available").c_str());
    return;
  }
  const auto frames = (bench.*Capture)();
  std::vector<std::vector<TRun>> runs, uniform;
  double quads = 0, changes = 0;
  for (const auto& f : frames) {
    runs.push_back(Runs(f));
    quads += static_cast<double>(f.size());
    changes += static_cast<double>(runs.back().size() - 1);
    // The same quads with one texture, blend and filter: no change of state.
    std::vector<TSXPolygon> same = f;
    for (auto& q : same) {
      q.Texture = f.front().Texture;
      q.Blend = 1;
      q.Filter = f.front().Filter;
    }
    uniform.push_back(Runs(same));
  }
  double scene = 0, whole = 0, limit = 0, flat = 0, filledParts = 0, filledWhole = 0;
  platform::TSXScene& gameScene = *bench.Main().Scene;
  for (auto _ : State) {
    for (int round = 0; round < Rounds; ++round) {
      for (size_t i = 0; i < frames.size(); ++i) {
        gameScene.DrawVisibleParts = false;
        whole += Milliseconds([&] { bench.DrawThroughScene(gameScene, frames[i]); });
        filledWhole += gameScene.LastFilledPixels();
        gameScene.DrawVisibleParts = true;
        scene += Milliseconds([&] { bench.DrawThroughScene(gameScene, frames[i]); });
        filledParts += gameScene.LastFilledPixels();
        limit += Milliseconds([&] { bench.DrawRuns(runs[i]); });
        flat += Milliseconds([&] { bench.DrawRuns(uniform[i]); });
      }
    }
  }
  const double n = static_cast<double>(Rounds * frames.size());
  State.counters["quads"] = quads / static_cast<double>(frames.size());
  State.counters["state_changes"] = changes / static_cast<double>(frames.size());
  State.counters["scene_ms"] = scene / n;
  State.counters["whole_ms"] = whole / n;
  State.counters["scene_over_whole"] = scene / whole;
  State.counters["filled_parts"] = filledParts / n;
  State.counters["filled_whole"] = filledWhole / n;
  State.counters["limit_ms"] = limit / n;
  State.counters["one_state_ms"] = flat / n;
  State.counters["scene_over_limit"] = scene / limit;
  State.counters["state_change_share"] = (limit - flat) / limit;
}

void BM_HeavyBattleFrame(benchmark::State& State, const char* Driver) {
  DrawFrames(State, Driver, &TRenderBench::CaptureHeavyFrames);
}

void BM_ExplosionFrame(benchmark::State& State, const char* Driver) {
  DrawFrames(State, Driver, &TRenderBench::CaptureExplosionFrames);
}

BENCHMARK_CAPTURE(BM_HeavyBattleFrame, opengl, "opengl")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HeavyBattleFrame, software, "software")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ExplosionFrame, opengl, "opengl")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ExplosionFrame, software, "software")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // A real X server when there is one (GL through Mesa), else no display at all.
  setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
