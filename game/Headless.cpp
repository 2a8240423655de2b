#include "game/Headless.h"

#include <cstdlib>
#include <string_view>

namespace game {

namespace {

// Keeps the variable when it already holds one of Allowed, else sets Value.
void SetUnlessOneOf(const char* Name, const char* Value,
                    std::initializer_list<std::string_view> Allowed) {
  const char* current = std::getenv(Name);
  if (current != nullptr) {
    for (const std::string_view allowed : Allowed) {
      if (allowed == current) return;
    }
  }
  setenv(Name, Value, 1);
}

}  // namespace

void UseHeadlessDrivers() {
  SetUnlessOneOf("SDL_VIDEODRIVER", "offscreen", {"offscreen", "dummy"});
  SetUnlessOneOf("SDL_AUDIODRIVER", "dummy", {"dummy", "disk"});
  // No renderer is forced: the offscreen driver gives the window's own GL renderer (through
  // EGL) where there is one, so headless pictures are the window's; without GL, software.
  SetUnlessOneOf("SDL_FRAMEBUFFER_ACCELERATION", "0", {"0"});
}

}  // namespace game
