#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Reads a whole file into Bytes. Returns false, with the reason in Error,
// when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error);

}  // namespace platform
