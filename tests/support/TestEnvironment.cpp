// Every test program runs the game's SDL parts without a display or a sound
// card, CPU-only and reproducible, whether started by CTest or by hand. A
// test (or the person running it) may still choose other drivers.
#include <cstdlib>

namespace {

#ifdef _WIN32
// Windows' C library has no setenv; _putenv_s changes the environment SDL reads as well.
int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}
#endif

const bool EnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  return true;
}();

}  // namespace
