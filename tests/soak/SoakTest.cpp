// Long unattended games: the automatic player plays each game type headless
// through battles, game overs and back to the title. Run under the sanitizers
// in CI, they catch leaks, memory errors and state that grows without bound.
//
// MIRSEL_SOAK_FRAMES sets the frames per game type (20000 unless set).
// MIRSEL_SOAK_LONG=1 adds the long run: game type 1 with a fighter kept
// alive through the scripted levels 10 to 100.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "game/GameMain.h"
#include "platform/system/ProcessMemory.h"
#include "run/RunStats.h"
#include "support/AutoPlayer.h"
#include "support/GameDriver.h"

#if defined(__SANITIZE_ADDRESS__)
#define MIRSEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRSEL_ASAN 1
#endif
#endif
#ifdef MIRSEL_ASAN
// From the sanitizer's runtime (GCC does not ship its header everywhere).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using testing_support::TGameDriver;

// Bytes on the heap in use now (the sanitizer's own count under ASan, whose
// quarantine would make the process's size meaningless).
size_t HeapInUse() {
#ifdef MIRSEL_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

uint32_t FramesFromEnvironment(const char* Name, uint32_t Default) {
  const char* text = std::getenv(Name);
  return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : Default;
}

int32_t ShotCount(const game::TShot& Shot) {
  return static_cast<int32_t>(Shot.NormalShots.size() + Shot.PowerShots.size() +
                              Shot.Blasters.size());
}

struct TSoakFigures {
  uint32_t Frames = 0;
  int32_t Battles = 0;
  int32_t GamesOver = 0;
  int32_t MaxLevel = 0;
  int32_t PeakEnemies = 0;
  int32_t PeakShots = 0;
  int32_t PeakEffects = 0;
  size_t HeapAtThird = 0;  // after a third of the frames, once the crowd has built up
  size_t PeakHeap = 0;
};

void Print(const char* Name, const TSoakFigures& F) {
  std::printf(
      "soak %s: %u frames, %d battles, %d game overs, level %d, peak enemies %d, shots %d, "
      "effects %d, heap %.1f MiB after a third, %.1f MiB at most, peak RSS %lld MiB\n",
      Name, F.Frames, F.Battles, F.GamesOver, F.MaxLevel, F.PeakEnemies, F.PeakShots, F.PeakEffects,
      F.HeapAtThird / 1048576.0, F.PeakHeap / 1048576.0,
      static_cast<long long>(platform::PeakMemoryKiB() / 1024));
}

// Plays Frames frames, at least until one game has ended back on the title.
// KeepAlive refills the fighter's shield every frame (and no game ends then).
TSoakFigures Soak(uint8_t GameType, uint32_t Frames, bool KeepAlive = false) {
  TGameDriver driver;
  testing_support::TAutoPlayer player(GameType);
  driver.Form->InputSource = &player;
  game::TGameMain& main = driver.Main();
  TSoakFigures f;
  // Past the frames asked for, the player stops defending itself, so that the
  // run ends with a game over.
  const uint32_t limit = Frames * 3;
  while (driver.Application.Terminated() == false && f.Frames < limit) {
    driver.Frame();
    if (player.Frames() == f.Frames) continue;
    f.Frames = player.Frames();
    player.Defend = f.Frames < Frames;
    if (main.Mode == game::ModeBattle) {
      game::TGameBattle& battle = *main.Battle;
      if (KeepAlive) {
        // However many hits land in one frame, none counts.
        battle.Fighter->Shield = 10000;
        battle.Fighter->Invulnerability = 10000;
      }
      if (KeepAlive &&
          ((battle.Level > f.MaxLevel && battle.Level % 10 == 0) || f.Frames % 20000 == 0)) {
        std::printf("soak: level %d at frame %u, %d enemies\n", battle.Level, f.Frames,
                    battle.Enemy->Count());
        std::fflush(stdout);
      }
      f.MaxLevel = std::max(f.MaxLevel, battle.Level);
      f.PeakEnemies = std::max(f.PeakEnemies, battle.Enemy->Count());
      f.PeakShots = std::max(f.PeakShots, ShotCount(*battle.Shot) + ShotCount(*battle.EnemyShot));
      f.PeakEffects = std::max(f.PeakEffects, static_cast<int32_t>(battle.Effect->Effects.size()));
    }
    if (f.Frames == Frames / 3) f.HeapAtThird = HeapInUse();
    if (f.Frames % 500 == 0) f.PeakHeap = std::max(f.PeakHeap, HeapInUse());
    if (f.Frames >= Frames && player.GamesOver > 0 && !KeepAlive) break;
    if (KeepAlive && f.MaxLevel > 100) break;
  }
  f.Battles = player.BattlesStarted;
  f.GamesOver = player.GamesOver;
  driver.Form->InputSource = nullptr;
  return f;
}

void ExpectBoundedHeap(const TSoakFigures& F) {
  // Once the crowd has built up, the heap may breathe with it but not grow on.
  EXPECT_LT(F.PeakHeap, F.HeapAtThird * 3 / 2 + (16u << 20))
      << "heap " << F.HeapAtThird << " after a third, " << F.PeakHeap << " at most";
}

class SoakTest : public testing::TestWithParam<uint8_t> {};

TEST_P(SoakTest, AutomaticPlayerPlaysThroughGameOversBackToTheTitle) {
  const uint8_t gameType = GetParam();
  const uint32_t frames = FramesFromEnvironment("MIRSEL_SOAK_FRAMES", 20000);
  const TSoakFigures f = Soak(gameType, frames);
  Print(gameType == 0 ? "game type 0" : "game type 1", f);
  EXPECT_GE(f.Frames, frames);
  EXPECT_GE(f.Battles, 1);
  EXPECT_GE(f.GamesOver, 1) << "no battle ended in a game over and back on the title";
  EXPECT_GT(f.PeakEnemies, 0);
  EXPECT_GT(f.PeakShots, 0);
  ExpectBoundedHeap(f);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, SoakTest, testing::Values(0, 1));

TEST(SoakLongTest, ScriptedLevelsTenToHundredWithTheFighterKeptAlive) {
  if (std::getenv("MIRSEL_SOAK_LONG") == nullptr) GTEST_SKIP() << "set MIRSEL_SOAK_LONG=1";
  const TSoakFigures f = Soak(1, 1000000, true);
  Print("long, game type 1", f);
  EXPECT_GT(f.MaxLevel, 100);
  ExpectBoundedHeap(f);
}

}  // namespace
