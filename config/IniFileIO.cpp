#include "config/IniFileIO.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

namespace config {

namespace {

constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Temporary files are named "<file>.tmp.<8 hex digits>".
constexpr std::string_view kTemporaryTag = ".tmp.";
constexpr size_t kTemporaryDigits = 8;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  if (name.size() != file.size() + kTemporaryTag.size() + kTemporaryDigits) return false;
  if (name.compare(0, file.size(), file) != 0) return false;
  if (name.compare(file.size(), kTemporaryTag.size(), kTemporaryTag) != 0) return false;
  for (size_t i = file.size() + kTemporaryTag.size(); i < name.size(); ++i) {
    if (!IsHexDigit(name[i])) return false;
  }
  return true;
}

// The file a save replaces: a symbolic link is followed to its end, so that links made by
// players or by a launcher keep pointing at the settings.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path, std::string& error) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
  return std::nullopt;
}

// A name beside the file that no other save is using at the same moment.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  std::random_device device;
  const unsigned tag = device();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", tag);
  std::filesystem::path tmp = path;
  tmp += kTemporaryTag;
  tmp += suffix;
  return tmp;
}

// Removes the temporary files that saves killed half-way left beside the file. A save takes
// milliseconds, so one untouched for minutes is abandoned; a younger one may belong to a save
// running right now in another program and is left alone.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string file = PathText(path.filename());
  const auto cutoff = std::filesystem::file_time_type::clock::now() - kStaleTemporaryAge;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), ec)) {
    std::error_code ignored;
    if (!IsTemporaryOf(PathText(entry.path().filename()), file)) continue;
    if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
    const auto written = entry.last_write_time(ignored);
    if (!ignored && written < cutoff) std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxIniFileSize / (1024 * 1024)) + " MB";
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text,
                      std::string& error) {
  std::string reason;
  const auto fail = [&] {
    error = "cannot write " + PathText(path) + ": " + reason;
    return false;
  };
  const std::optional<std::filesystem::path> target = FollowLinks(path, reason);
  if (!target) return fail();
  if (IsReadOnlyFile(*target)) {
    error = PathText(path) + " is read-only";
    return false;
  }
  RemoveStaleTemporaries(*target);
  const std::filesystem::path tmp = TemporaryName(*target);
  if (!WriteNewFile(tmp, text, *target, reason) || !MoveOver(tmp, *target, reason)) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return fail();
  }
  return true;
}

}  // namespace config
