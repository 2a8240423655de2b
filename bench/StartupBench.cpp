// Start-up: from nothing to the first title frame presented, the game's whole
// set-up (window, renderer, sound, every texture, sound and tune loaded)
// against the bare minimum of opening an SDL window with a renderer and
// presenting one cleared picture, alternated so that the ratio comes from one
// run.
//
// Then what the player meets next: how long after the first title frame the
// title's tune is heard, and when the first battle frame comes for a player
// who clicks on the first title frame.
//
// Under an X server: xvfb-run -a -s '-screen 0 1024x768x24' build/bench/StartupBench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/QDJoyControl.h"
#include "game/GameMain.h"
#include "game/InputSource.h"
#include "game/Main.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace {

constexpr int Rounds = 8;

// Stops the pump after the first frame.
class TFirstFrame : public game::TInputSource {
 public:
  explicit TFirstFrame(platform::TApplication& AApplication) : Application(AApplication) {}
  bool WindowActive(bool Active) override { return Active; }
  void InputRead(game::TGameMain&) override {}
  void FrameEnd(game::TGameMain&) override { Application.Terminate(); }

 private:
  platform::TApplication& Application;
};

double Since(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
      .count();
}

double GameToFirstFrame() {
  const auto start = std::chrono::steady_clock::now();
  platform::TSystemClock clock;
  platform::TApplication application;
  application.Title = "MIRSEL";
  auto form = std::make_unique<game::TMainForm>(application, clock);
  TFirstFrame stop(application);
  form->InputSource = &stop;
  application.Run(clock);
  const double ms = Since(start);
  form->InputSource = nullptr;
  return ms;
}

// Counts the frames and ends the pump once Stop says so; Click holds the
// left button from the first frame on (the title's first item starts a battle).
class TFrameWatch : public game::TInputSource {
 public:
  TFrameWatch(platform::TApplication& AApplication, bool AClick)
      : Application(AApplication), Click(AClick) {}
  bool WindowActive(bool Active) override { return Active; }
  void InputRead(game::TGameMain& GameMain) override {
    if (Click) GameMain.JoyControl->MouseLeft = true;
  }
  void FrameEnd(game::TGameMain&) override {
    if (++Frames == 1) FirstFrame = std::chrono::steady_clock::now();
    if (Stop && Stop(Frames)) Application.Terminate();
  }

  platform::TApplication& Application;
  bool Click;
  int Frames = 0;
  std::chrono::steady_clock::time_point FirstFrame;
  std::function<bool(int Frames)> Stop;
};

// Milliseconds from the first title frame until the title's tune plays.
double TitleMusicAfterFirstFrame() {
  platform::TSystemClock clock;
  platform::TApplication application;
  auto form = std::make_unique<game::TMainForm>(application, clock);
  TFrameWatch watch(application, false);
  watch.Stop = [&](int Frames) { return form->KbgmPlayer->Playing() || Frames > 300; };
  form->InputSource = &watch;
  application.Run(clock);
  const double ms = Since(watch.FirstFrame);
  form->InputSource = nullptr;
  return ms;
}

// Milliseconds from the start to the first battle frame, clicking at once.
double ToFirstBattleFrame() {
  const auto start = std::chrono::steady_clock::now();
  platform::TSystemClock clock;
  platform::TApplication application;
  auto form = std::make_unique<game::TMainForm>(application, clock);
  TFrameWatch watch(application, true);
  watch.Stop = [](int Frames) { return Frames == 2; };
  form->InputSource = &watch;
  application.Run(clock);
  const double ms = Since(start);
  form->InputSource = nullptr;
  return ms;
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

void BM_MusicAndBattle(benchmark::State& State) {
  std::filesystem::current_path(MIRSEL_RUN_DIR);
  std::vector<double> music, battle;
  for (auto _ : State) {
    for (int i = 0; i < Rounds; ++i) {
      music.push_back(TitleMusicAfterFirstFrame());
      battle.push_back(ToFirstBattleFrame());
    }
  }
  State.counters["title_music_after_first_frame_ms"] = Median(music);
  State.counters["first_battle_frame_ms"] = Median(battle);
}

BENCHMARK(BM_MusicAndBattle)->Iterations(1)->Unit(benchmark::kSecond);

double BareSdlToFirstFrame() {
  const auto start = std::chrono::steady_clock::now();
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const double ms = Since(start);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return ms;
}

void BM_StartUp(benchmark::State& State) {
  std::filesystem::current_path(MIRSEL_RUN_DIR);
  double game = 0, bare = 0;
  for (auto _ : State) {
    for (int i = 0; i < Rounds; ++i) {
      game += GameToFirstFrame();
      bare += BareSdlToFirstFrame();
    }
  }
  State.counters["game_ms"] = game / Rounds;
  State.counters["bare_sdl_ms"] = bare / Rounds;
  State.counters["game_over_bare"] = game / bare;
}

BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
