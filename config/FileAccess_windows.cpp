#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "config/FileAccess.h"

namespace config {

namespace {

// The system's own wording of a Windows error, in the language of the player's Windows.
std::string LastErrorText(DWORD code = GetLastError()) {
  return std::system_category().message(static_cast<int>(code));
}

struct THandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

THandle Own(HANDLE handle) {
  return THandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxSettingsFileSize / (1024 * 1024)) + " MB";
}

}  // namespace

bool ReadSettingsFile(const std::filesystem::path& path, std::string& text, std::string& reason) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    reason = LastErrorText(error);
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    reason = std::generic_category().message(EISDIR);
    return false;
  }
  // Other programs may read, write or replace the file meanwhile, as on POSIX.
  const THandle file = Own(CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    reason = LastErrorText();
    return false;
  }
  // A named pipe or a device such as CON or NUL is no settings file.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    reason = "not a regular file";
    return false;
  }
  char buffer[16384];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      reason = LastErrorText();
      return false;
    }
    if (n == 0) break;
    if (text.size() + n > kMaxSettingsFileSize) {
      reason = TooLarge();
      return false;
    }
    text.append(buffer, n);
  }
  return true;
}

// Windows has no permission bits to keep; the read-only attribute is what players set.
TFileFacts FactsOf(const std::filesystem::path& path) {
  TFileFacts facts;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  facts.Exists = attributes != INVALID_FILE_ATTRIBUTES;
  facts.Regular = facts.Exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                  (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
  facts.ReadOnly = facts.Regular && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return facts;
}

bool WriteDurably(const std::filesystem::path& path, std::string_view text, std::optional<uint32_t>,
                  std::string& reason) {
  const THandle file = Own(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    reason = LastErrorText();
    return false;
  }
  while (!text.empty()) {
    DWORD n = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(text.size(), 1 << 20));
    if (!WriteFile(file.get(), text.data(), chunk, &n, nullptr) || n == 0) {
      reason = LastErrorText();
      return false;
    }
    text.remove_prefix(n);
  }
  if (!FlushFileBuffers(file.get())) {
    reason = LastErrorText();
    return false;
  }
  return true;
}

// Write-through, so that the move is on the disk when it returns (Windows cannot flush a folder).
bool PutInPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  reason = LastErrorText();
  return false;
}

}  // namespace config
