#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "config/IniFile.h"

namespace config {

// A whole-number setting of the game's outside the settings dialog, with its range: a value out
// of range, or none, is the default. The game reads them; the page offers them beside its dialog.
struct TRangedSetting {
  std::string_view section;
  std::string_view key;
  int32_t min;
  int32_t max;
  int32_t def;
};

// Percent of the mastered level.
inline constexpr TRangedSetting kMusicVolume{"Sound", "MusicVolume", 0, 100, 100};
inline constexpr TRangedSetting kEffectVolume{"Sound", "EffectVolume", 0, 100, 100};
// A gamepad's right stick: mouse units a frame at full push, the dead zone in percent of its
// travel, and whether it moves the sight as a cursor (0) or points it (1).
inline constexpr TRangedSetting kAimSpeed{"Joystick", "AimSpeed", 1, 100, 16};
inline constexpr TRangedSetting kAimDeadZone{"Joystick", "AimDeadZone", 0, 90, 20};
inline constexpr TRangedSetting kAimMode{"Joystick", "AimMode", 0, 1, 1};

// All of them, in the order the page shows them.
std::span<const TRangedSetting> RangedSettings();

int32_t ReadRanged(const TIniFile& ini, const TRangedSetting& setting);

}  // namespace config
