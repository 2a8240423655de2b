#include "platform/system/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace platform {

namespace {

constexpr int LinkHops = 40;            // as many as the system follows in one path
constexpr size_t HiddenSuffix = 1 + 8;  // "." and 8 hex digits

std::filesystem::path FolderOf(const std::filesystem::path& File) {
  return File.has_parent_path() ? File.parent_path() : std::filesystem::path(".");
}

// Where a file written to Path ends up: a symbolic link is followed to its
// end, so that a link a player made keeps pointing at the file (it may
// point at a file yet to be made). Empty, with the reason, for a loop.
std::filesystem::path FollowLinks(std::filesystem::path Path, std::string& Error) {
  for (int hop = 0; hop < LinkHops; ++hop) {
    std::error_code error;
    const auto link = std::filesystem::read_symlink(Path, error);
    if (error) return Path;  // not a link (or nothing there)
    Path = link.is_absolute() ? link : FolderOf(Path) / link;
  }
  Error = std::strerror(ELOOP);
  return {};
}

}  // namespace

TReplacingFile::TReplacingFile(const std::filesystem::path& ATarget) {
  std::string reason;
  Target = FollowLinks(ATarget, reason);
  if (Target.empty()) {
    Error_ = "cannot create: " + reason;
    return;
  }
  MaxName = NameMax(Target);
  std::error_code error;
  const auto status = std::filesystem::status(Target, error);
  // Renaming over a folder fails, and over a device or a pipe it would replace it.
  // A name the folder cannot take would fail only when the file is put in place.
  if (NameLength(Target.filename()) > MaxName) {
    Error_ = std::string("cannot create: ") + std::strerror(ENAMETOOLONG);
  } else if (std::filesystem::is_directory(status)) {
    Error_ = "cannot create: it is a directory";
  } else if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    Error_ = "cannot create: it exists and is not a regular file";
  } else {
    Open();
  }
}

std::filesystem::path TReplacingFile::HiddenName() const {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", std::random_device()());
  std::filesystem::path::string_type name = std::filesystem::path(".").native();
  name += Target.filename().native();
  // Cut in the system's own units, so that the cut never splits a character's bytes on Windows;
  // on POSIX a name cut inside a character is still a valid name.
  name.resize(std::min(name.size(), MaxName - HiddenSuffix));
  std::filesystem::path hidden(name);
  hidden += suffix;
  return FolderOf(Target) / hidden;
}

}  // namespace platform
