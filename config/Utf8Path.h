#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace config {

// The game keeps every file name as UTF-8 text. A path made straight from a narrow string is
// read in the system's code page on Windows, where a folder under a Japanese user name would
// come out garbled; these two say UTF-8 on every system.
std::filesystem::path PathFromUtf8(std::string_view Utf8);
std::string Utf8Of(const std::filesystem::path& Path);

}  // namespace config
