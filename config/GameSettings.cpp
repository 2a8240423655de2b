/*
 * Gathers the ranged settings in one list and reads each from an INI file, falling back to its
 * default outside its range.
 */
#include "config/GameSettings.h"

namespace config {

namespace {

constexpr TRangedSetting kAll[] = {kMusicVolume, kEffectVolume, kAimSpeed, kAimDeadZone, kAimMode};

}  // namespace

std::span<const TRangedSetting> RangedSettings() {
  return kAll;
}

int32_t ReadRanged(const TIniFile& ini, const TRangedSetting& setting) {
  const int32_t value = ini.ReadInteger(setting.section, setting.key, setting.def);
  // Bounds are inclusive: an AimDeadZone of 95 reads as 20, one of 90 as 90.
  return value < setting.min || value > setting.max ? setting.def : value;
}

}  // namespace config
