#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The PNG file of a W x H picture given as 0xAARRGGBB values row by row from
// the top; written as 8-bit RGB (the alpha is dropped: the game's picture is
// opaque). Empty when the pixels do not match the size.
std::vector<uint8_t> EncodePng(int W, int H, const std::vector<uint32_t>& Argb);

// Writes EncodePng's bytes to File, which changes only once the whole picture
// is written. Returns false and sets Error (the reason) when it cannot be.
bool WritePng(const std::filesystem::path& File, int W, int H, const std::vector<uint32_t>& Argb,
              std::string& Error);

}  // namespace platform
