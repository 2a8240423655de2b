#pragma once

#include <filesystem>

namespace assets {

// Writes the title and stage themes as runDir/music/title.mid and stage.mid,
// creating the folder. Throws std::runtime_error when a file cannot be written.
void WriteMusic(const std::filesystem::path& runDir);

}  // namespace assets
