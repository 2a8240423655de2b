#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "assets/Bitmap.h"

namespace assets {

// The desktop icons: the player's fighter over a dark round field for the game, and the
// same with a gear for the settings program. Named after the programs' desktop entries.
inline constexpr std::string_view kGameIconName = "io.github.mirsel.Mirsel";
inline constexpr std::string_view kSettingsIconName = "io.github.mirsel.MirselConfig";

// The square sizes in pixels that desktops ask the icon theme for.
inline constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// One icon of size x size pixels, transparent outside its round field.
Surface DrawGameIcon(int size);
Surface DrawSettingsIcon(int size);

// Writes every icon at every size as iconRoot/hicolor/<n>x<n>/apps/<name>.png, the icon
// theme's own layout, creating the folders; throws std::runtime_error naming the file
// when one cannot be written.
void WriteIcons(const std::filesystem::path& iconRoot);

}  // namespace assets
