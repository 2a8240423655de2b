#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/Clock.h"

namespace run {

// The clock of a headless run: it stands still while a frame is computed and
// jumps to the next frame's due time instead of waiting for it, so frames run
// as fast as the machine allows and the game sees the usual 16 ms pace.
class THeadlessClock final : public platform::TClock {
 public:
  uint32_t Milliseconds() const override { return Now; }
  void SleepUntil(uint32_t Due) override { Now = Due; }

  // Moves on to Due unless it is already later.
  void AdvanceTo(uint32_t Due) {
    if (static_cast<int32_t>(Due - Now) > 0) Now = Due;
  }

  uint32_t Now = 0;
};

// Chooses the drivers of a run without a display or a sound card, before SDL
// starts: offscreen video (or dummy, if asked for), SDL's software renderer
// drawing into memory, dummy sound (or disk, if asked for, to hear it later).
// Nothing waits for a vertical retrace, whatever the game switches to.
void UseHeadlessDrivers();

// Whether the sound of a headless run goes nowhere (the dummy driver, not
// captured to disk): the music is then not synthesized at all.
bool SoundUnheard();

// Whether a run without --headless has no display to show its window on:
// nobody chose a video driver (SDL_VIDEODRIVER, honoured as it is), and
// DISPLAY and WAYLAND_DISPLAY name none, or SDL, finding none there, fell
// back by itself on a driver that shows nothing (Driver: the one SDL runs
// on, empty before it has started).
bool NoDisplay(std::string_view Driver);

}  // namespace run
