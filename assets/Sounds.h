#pragma once

#include <filesystem>

namespace assets {

// Synthesizes the game's 24 sound effects into runDir/sound/*.wav (16-bit PCM,
// mono, 44100 Hz), creating the folder. Throws std::runtime_error when a file
// cannot be written.
void WriteSounds(const std::filesystem::path& runDir);

}  // namespace assets
