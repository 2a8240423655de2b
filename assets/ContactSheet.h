#pragma once

#include <filesystem>

namespace assets {

// Writes a PNG review sheet of the bitmaps in runDir/image/: each keyed over dark
// grey with its cells outlined and labelled, then in the colours the game tints it.
// Throws std::runtime_error when a bitmap cannot be read or the sheet written.
void WriteContactSheet(const std::filesystem::path& runDir, const std::filesystem::path& png);

}  // namespace assets
