#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assets {

// Every sound effect is 16-bit PCM, mono, at this rate.
constexpr int kSampleRate = 44100;

// The bytes of a RIFF WAVE file holding `samples` (nominally -1..1; values
// beyond are clamped to full scale).
std::vector<uint8_t> EncodeWave(const std::vector<float>& samples);

// Writes EncodeWave(samples) to `file`; throws std::runtime_error when the file
// cannot be written.
void WriteWave(const std::filesystem::path& file, const std::vector<float>& samples);

}  // namespace assets
