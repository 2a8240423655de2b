#include "platform/system/ReplacingFile.h"

#include <cstdio>
#include <random>
#include <system_error>

namespace platform {

TReplacingFile::TReplacingFile(std::filesystem::path ATarget) : Target(std::move(ATarget)) {
  std::error_code error;
  const auto status = std::filesystem::status(Target, error);
  // Renaming over a folder fails, and over a device or a pipe it would replace it.
  if (std::filesystem::is_directory(status)) {
    Error_ = "cannot create: it is a directory";
  } else if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    Error_ = "cannot create: it exists and is not a regular file";
  } else {
    Open();
  }
}

std::filesystem::path TReplacingFile::HiddenName(const std::filesystem::path& Target) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", std::random_device()());
  std::filesystem::path name = ".";
  name += Target.filename();
  name += suffix;
  return (Target.has_parent_path() ? Target.parent_path() : std::filesystem::path(".")) / name;
}

}  // namespace platform
