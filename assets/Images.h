#pragma once

#include <filesystem>

namespace assets {

// Draws every bitmap of the game into runDir/image/ (which must exist); throws
// std::runtime_error naming the file when one cannot be written.
void WriteImages(const std::filesystem::path& runDir);

}  // namespace assets
