#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "game/GameBattle.h"
#include "game/GameTitle.h"
#include "platform/system/Random.h"
#include "platform/video/SXScene.h"
#include "support/GameDriver.h"

namespace testing_support {

// The real game entered into a battle from its title, with a seeded
// generator; input goes in as SDL events through the game's own input.
class TBattleDriver : public TGameDriver {
 public:
  using TGameDriver::TGameDriver;

  // GameType is the title's menu item (0 or 1); ShotOnly holds the right
  // button down while the battle starts.
  void StartBattle(int GameType = 0, bool ShotOnly = false, uint64_t Seed = 1) {
    if (ShotOnly) Mouse(SDL_BUTTON_RIGHT, true);
    Frame();  // one title frame, which also reads the buttons
    Main().Title->Cursor = GameType;
    platform::SetRandSeed(Seed);
    Main().SetMode(game::ModeBattle);
  }

  game::TGameBattle& Battle() { return *Main().Battle; }

  void Fire(bool Down) { Mouse(SDL_BUTTON_LEFT, Down); }
  void Button2(bool Down) { Mouse(SDL_BUTTON_RIGHT, Down); }

  // The last frame's plain quads (beams and filled rectangles), in queue order.
  std::vector<platform::TSXPolygon> Untextured() const {
    std::vector<platform::TSXPolygon> found;
    for (const auto& p : Queued) {
      if (p.Texture == nullptr) found.push_back(p);
    }
    return found;
  }
  // The last frame's glyphs of the bitmap font, in queue order.
  std::vector<platform::TSXPolygon> Glyphs() {
    std::vector<platform::TSXPolygon> found;
    for (const auto& p : Queued) {
      if (p.Texture == Main().PrintString->Texture) found.push_back(p);
    }
    return found;
  }
};

// Drawn size of an unrotated quad.
inline float QuadWidth(const platform::TSXPolygon& P) {
  return P.Vertices[1].X - P.Vertices[0].X;
}
// Where an unrotated quad's top-left corner lands on the screen.
inline platform::TVector2 QuadTopLeft(const platform::TSXPolygon& P) {
  return {P.Position.X + P.Vertices[0].X, P.Position.Y + P.Vertices[0].Y};
}

}  // namespace testing_support
