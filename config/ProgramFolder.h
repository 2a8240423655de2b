#pragma once

#include <filesystem>

namespace config {

// Both programs open every file by a path relative to the current folder: image/, sound/,
// music/ and mirsel.ini lie beside the programs. When a program is started from elsewhere (a
// file manager, a shell in another folder), image/ is not found there and the program moves to
// its own folder first, so that the game and MIRSEL_Config always share one mirsel.ini.
// Returns true when the current folder was changed.
bool EnterProgramFolder(const std::filesystem::path& programFolder);

}  // namespace config
