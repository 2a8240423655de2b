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
// the file's place, so that neither an interrupted save nor a power cut leaves a broken file. A
// symbolic link is followed and the file it leads to is replaced; temporary files that earlier
// saves left behind minutes ago are removed. A read-only file is never replaced. False with
// `error` (naming the file) when not written.
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// The path as UTF-8 text, for messages, whatever the system's own encoding of names.
std::string PathText(const std::filesystem::path& path);
std::string TooLarge();
std::filesystem::path FolderOf(const std::filesystem::path& path);

// What ReplaceWholeFile asks of each system. A read-only file: an existing regular file this
// user may not or should not write.
bool IsReadOnlyFile(const std::filesystem::path& path);
// Writes a new file whole and waits until its data are on the disk; it takes the place of
// `replaced` next, whose permissions it keeps where the system has them.
bool WriteNewFile(const std::filesystem::path& path, std::string_view text,
                  const std::filesystem::path& replaced, std::string& reason);
// Puts `from` in the place of `to` in one step that lasts.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& reason);

}  // namespace config
