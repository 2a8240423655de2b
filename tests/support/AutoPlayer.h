#pragma once

#include <cstdint>

#include "game/InputSource.h"
#include "run/FrameInput.h"

namespace game {
class TGameBattle;
}  // namespace game

namespace testing_support {

// A simple player for long unattended runs: on the title it picks its game
// type and starts; in a battle it flies about, moves the sight onto the
// nearest enemy and fires (now and then a double press for the blaster), and
// pulls the sight in to raise the barrier when enemy shots come close; after
// the game over it clicks back to the title. It replaces the devices' input,
// and draws nothing from the game's generator, so runs stay reproducible.
class TAutoPlayer : public game::TInputSource {
 public:
  explicit TAutoPlayer(uint8_t AGameType, uint64_t ASeed = 1);

  bool WindowActive(bool Active) override;
  void InputRead(game::TGameMain& GameMain) override;
  void FrameEnd(game::TGameMain& GameMain) override;

  // Frames played so far.
  uint32_t Frames() const { return Frame; }

  uint8_t GameType;
  // Cleared, it only flies about and soon loses its fighter.
  bool Defend = true;
  int32_t BattlesStarted = 0;
  int32_t GamesOver = 0;  // battles that ended back on the title

 private:
  run::TFrameInput TitleInput(const game::TGameMain& GameMain);
  run::TFrameInput BattleInput(const game::TGameBattle& Battle);
  // Its own small generator for the flight path (a 64-bit LCG).
  uint32_t NextRandom();

  uint64_t State;
  uint32_t Frame = 0;
  uint8_t LastMode = 0;
  int32_t FlyX = 0;
  int32_t FlyY = 0;
};

}  // namespace testing_support
