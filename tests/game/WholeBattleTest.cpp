// A whole battle of game type 1 played through the game's own input by a
// simple player who flies in circles, sweeps the sight round and keeps
// firing, from the start until the fighter is destroyed and the title returns.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "game/GameBattle.h"
#include "game/GameBattle_Enemy.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Sight.h"
#include "game/GameMain.h"
#include "game/GameTitle.h"
#include "support/BattleDriver.h"

namespace {

using testing_support::TBattleDriver;

// Frames on each of the eight headings of the player's circle.
constexpr int LegFrames = 24;
// The battle must be over well before this.
constexpr int FrameLimit = 60000;

class TCirclingPlayer {
 public:
  explicit TCirclingPlayer(TBattleDriver& AGame) : Game(AGame) {}

  // The input of one frame of the fight.
  void Play(int Frame) {
    static constexpr std::array<std::array<int, 2>, 8> Headings = {
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    const auto& heading = Headings[(Frame / LegFrames) % Headings.size()];
    Steer(heading[0], heading[1]);
    // The sight sweeps a circle 250 pixels out, well clear of the barrier's 100.
    const double angle = Frame * 0.03;
    const platform::TVector2 sight = Game.Battle().Sight->Position;
    Game.MouseMotion(static_cast<int>(std::lround(250 * std::cos(angle) - sight.X)),
                     static_cast<int>(std::lround(250 * std::sin(angle) - sight.Y)));
    if (!Firing) {
      Game.Fire(true);
      Firing = true;
    }
  }

  void Release() {
    Steer(0, 0);
    if (Firing) Game.Fire(false);
    Firing = false;
  }

 private:
  void Steer(int X, int Y) {
    Hold(SDL_SCANCODE_LEFT, X < 0, Left);
    Hold(SDL_SCANCODE_RIGHT, X > 0, Right);
    Hold(SDL_SCANCODE_UP, Y < 0, Up);
    Hold(SDL_SCANCODE_DOWN, Y > 0, Down);
  }
  void Hold(SDL_Scancode Code, bool Down, bool& Held) {
    if (Down != Held) Game.Key(Code, Down);
    Held = Down;
  }

  TBattleDriver& Game;
  bool Firing = false;
  bool Left = false, Right = false, Up = false, Down = false;
};

TEST(WholeBattleTest, ACirclingPlayerFightsGameTypeOneToTheEndAndBackToTheTitle) {
  TBattleDriver game;
  game.StartBattle(1, false, 11);
  game::TGameBattle& battle = game.Battle();
  TCirclingPlayer player(game);

  int frame = 0;
  int kills = 0;
  while (!battle.Fighter->Destroyed && frame < FrameLimit) {
    player.Play(frame++);
    game.Frame();
    // Ships destroyed in this frame's pass wait in their lists for the next Move.
    const auto finished = [](const auto& List) {
      return std::count_if(List.begin(), List.end(), [](const auto& e) { return e->Finished; });
    };
    kills += static_cast<int>(finished(battle.Enemy->Enemies0) + finished(battle.Enemy->Enemies1) +
                              finished(battle.Enemy->Enemies2));
  }
  ASSERT_TRUE(battle.Fighter->Destroyed) << "still alive after " << frame << " frames";
  const int32_t level = battle.Level;
  testing::Test::RecordProperty("frames", frame);
  testing::Test::RecordProperty("level", level);
  testing::Test::RecordProperty("kills", kills);
  EXPECT_GT(level, 0);
  EXPECT_GT(kills, 0);

  // The wreck and the fade; the button is let go, then clicked.
  player.Release();
  int wait = 0;
  while (battle.EndCounter < 165 && wait++ < 400) game.Frame();
  ASSERT_EQ(battle.EndCounter, 165);
  EXPECT_EQ(battle.Level, level) << "the level freezes at the game over";
  game.Fire(true);
  game.Frame();
  game.Fire(false);
  game.Frames(60);
  EXPECT_EQ(game.Main().CurrentMode, game.Main().Battle.get());
  game.Frame();
  EXPECT_EQ(game.Main().Mode, game::ModeTitle);
  EXPECT_EQ(game.Main().CurrentMode, game.Main().Title.get());
  game.Frames(5);
}

}  // namespace
