/*
 * Checks that GameStateChecksum reacts to each part of the game state and that TStateHash hashes
 * x87 long doubles by value. The battle test changes one thing at a time and requires the checksum
 * to differ from the previous one after each change. The two hash tests compare TStateHash::Value
 * after adding extended numbers with the value after adding raw bytes.
 */
#include "run/StateChecksum.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/GameBattle.h"
#include "game/GameBattle_Effect.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Shot.h"
#include "game/GameBattle_Sight.h"
#include "platform/system/Extended.h"
#include "platform/system/Random.h"
#include "support/BattleDriver.h"

namespace {

using testing_support::TBattleDriver;

TEST(StateChecksumTest, EveryPartOfTheBattleCounts) {
  TBattleDriver driver;
  driver.StartBattle(1);
  driver.Fire(true);
  driver.Frames(40);
  game::TGameBattle& battle = driver.Battle();
  // Enemies of kinds 0 and 2 are added so the Enemies0 and Enemies2 lists used below are not
  // empty.
  battle.Enemy->AddEnemy(0, {300, 0}, 0);
  battle.Enemy->AddEnemy(2, {0, 300}, 0);
  battle.EnemyShot->AddNormalShot({100, 100}, 0xFFFFFF00, 0, 10, 300);
  battle.Effect->AddBall({5, 5}, {1, 0}, 1, 0xFFFFFFFF);
  ASSERT_FALSE(battle.Shot->NormalShots.empty());

  struct TChange {
    const char* What;
    std::function<void()> Apply;
  };
  // Each change is applied on top of the ones before it, so each checksum is compared with the one
  // just before it, not with the first.
  const TChange changes[] = {
      {"generator", [] { platform::Random(10); }},
      {"level", [&] { ++battle.Level; }},
      {"camera", [&] { battle.Camera.Y += 0.5f; }},
      {"fighter shield", [&] { --battle.Fighter->Shield; }},
      {"fighter heading", [&] { battle.Fighter->Heading += 1e-12L; }},
      {"sight", [&] { battle.Sight->Position.X += 1; }},
      {"enemy hit points", [&] { --battle.Enemy->Enemies2.back()->HitPoints; }},
      {"enemy position", [&] { battle.Enemy->Enemies0.back()->Position.X += 1; }},
      {"player's bolt", [&] { battle.Shot->NormalShots.front()->Position.Y -= 1; }},
      {"enemy bolt", [&] { battle.EnemyShot->NormalShots.back()->Power += 1; }},
      {"effect", [&] { battle.Effect->Effects.back()->Position.X += 1; }},
      {"effect count",
       [&] {
         // A ball with zero position and speed still changes the effect count.
         battle.Effect->AddBall({0, 0}, {0, 0}, 1, 0xFFFFFFFF);
       }},
      {"pause", [&] { driver.Main().Paused = true; }},
  };
  uint64_t last = run::GameStateChecksum(driver.Main());
  EXPECT_EQ(run::GameStateChecksum(driver.Main()), last) << "reading changes nothing";
  for (const TChange& change : changes) {
    change.Apply();
    const uint64_t now = run::GameStateChecksum(driver.Main());
    EXPECT_NE(now, last) << change.What;
    last = now;
  }
}

TEST(StateChecksumTest, LongDoublesCountByTheirValueOnly) {
  // The x87 format leaves six bytes of padding that hold whatever was there.
  if (!std::is_same_v<platform::Extended, long double>) GTEST_SKIP() << "not the x87 format";
  platform::Extended a = 1.25L, b = 1.25L;
  auto* raw = reinterpret_cast<unsigned char*>(&b);
  // Bytes 10 and above are outside the 80-bit value, so filling them with 0xA5 must not change the
  // hash.
  for (size_t i = 10; i < sizeof b; ++i) raw[i] = 0xA5;
  run::TStateHash ha, hb;
  ha.Add(a);
  hb.Add(b);
  EXPECT_EQ(ha.Value, hb.Value);
}

TEST(StateChecksumTest, ExtendedNumbersCountByTheBytesX87Stores) {
  // 1.25 and -0: significand (integer bit explicit), then sign and exponent.
  run::TStateHash extended, bytes;
  extended.Add(platform::Extended(1.25L));
  extended.Add(-platform::Extended(0));
  const uint8_t x87[] = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
  // The 20 bytes cover two values, 10 bytes each, so every extended number adds exactly its 10
  // value bytes to the hash.
  bytes.Bytes(x87);
  EXPECT_EQ(extended.Value, bytes.Value);
}

}  // namespace
