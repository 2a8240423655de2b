#include "run/Headless.h"

#include <cstdlib>
#include <string_view>

#include "platform/system/Environment.h"
#include "platform/video/DisplayPresence.h"

namespace run {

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
  platform::SetEnvironment(Name, Value);
}

bool Named(const char* Variable) {
  const char* value = std::getenv(Variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

void UseHeadlessDrivers() {
  SetUnlessOneOf("SDL_VIDEODRIVER", "offscreen", {"offscreen", "dummy"});
  SetUnlessOneOf("SDL_AUDIODRIVER", "dummy", {"dummy", "disk"});
  // Pictures computed by the CPU: the same on every machine, and no GL needed.
  SetUnlessOneOf("SDL_RENDER_DRIVER", "software", {"software"});
  SetUnlessOneOf("SDL_FRAMEBUFFER_ACCELERATION", "0", {"0"});
  // SDL's software renderer imitates a 60 Hz retrace when asked for one.
  platform::SetEnvironment("SDL_RENDER_VSYNC", "0");
}

bool SoundUnheard() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver != nullptr && std::string_view(driver) == "dummy";
}

bool NoDisplay(std::string_view Driver) {
  if (Named("SDL_VIDEODRIVER")) return false;
  if (!platform::DisplayNamed()) return true;
  return Driver == "offscreen" || Driver == "dummy";
}

}  // namespace run
