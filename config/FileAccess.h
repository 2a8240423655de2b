#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// How the settings file is read and replaced on the disk; POSIX and Windows each have their own.
// Reasons are short texts for a player ("a pipe, not a regular file"), without the file's name.

// Settings are a few hundred bytes; anything much larger is no settings file.
constexpr uintmax_t kMaxSettingsFileSize = 1024 * 1024;

// Reads the whole file into `text`. An absent file is no error (true, nothing read). Only a
// regular file of sane size is read: a pipe would wait for a writer for ever, and a device such
// as /dev/zero never ends.
bool ReadSettingsFile(const std::filesystem::path& path, std::string& text, std::string& reason);

// What a save needs to know of the file it replaces.
struct TFileFacts {
  bool Exists = false;
  bool Regular = false;
  // Read-only by its mode or attribute, or for this user: a player who made it read-only meant it.
  bool ReadOnly = false;
  // The permission bits kept for the new file, where the system has them.
  std::optional<uint32_t> Mode;
};
TFileFacts FactsOf(const std::filesystem::path& path);

// Writes a new file (failing when the name exists) and waits until its data are on the disk, so
// that putting it in place can never leave an empty file after a power cut. `mode` is the old
// file's, kept for the new one; a new file gets the usual ones.
bool WriteDurably(const std::filesystem::path& path, std::string_view text,
                  std::optional<uint32_t> mode, std::string& reason);

// Puts `from` in the place of `to` in one step, and makes that last.
bool PutInPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason);

}  // namespace config
