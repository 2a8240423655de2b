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
  // Pictures computed by the CPU: the same on every machine, and no GL needed.
  SetUnlessOneOf("SDL_RENDER_DRIVER", "software", {"software"});
  SetUnlessOneOf("SDL_FRAMEBUFFER_ACCELERATION", "0", {"0"});
}

}  // namespace game
