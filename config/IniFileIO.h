#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// How the settings file meets the file system. Reading and replacing differ between POSIX and
// Windows (IniFileIO_posix.cpp, IniFileIO_windows.cpp); the helpers below are shared.

// Settings are a few hundred bytes; anything much larger is no settings file.
inline constexpr uintmax_t kMaxIniFileSize = 1024 * 1024;

// Reads the whole file into `text`. An absent file is no error and leaves `text` empty. A file
// that exists but cannot be read gives false and `error`, naming the file and the reason: so
// does anything but a regular file and a file over kMaxIniFileSize.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& error);

// Replaces the file by `text` through a temporary file beside it, made durable before it takes
// the file's place, so that neither an interrupted save nor a power cut leaves a broken file.
// A read-only file is never replaced. False with `error` (naming the file) when not written.
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// The path as UTF-8 text, for messages, whatever the system's own encoding of names.
std::string PathText(const std::filesystem::path& path);

std::string TooLarge();

// The file a save replaces: a symbolic link is followed to its end, so that links made by
// players or by a launcher keep pointing at the settings.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path, std::string& error);

std::filesystem::path FolderOf(const std::filesystem::path& path);

// A name beside the file ("<file>.tmp.<8 hex digits>") that no other save is using right now.
std::filesystem::path TemporaryName(const std::filesystem::path& path);

// Removes the temporary files that saves killed half-way left beside the file.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace config
