#include <windows.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "config/IniFileIO.h"

namespace config {

namespace {

std::string LastErrorText() {
  return std::system_category().message(static_cast<int>(::GetLastError()));
}

// A file handle closed when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (*this) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now, for the writer that must know whether the close worked.
  bool Close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  HANDLE handle_;
};

bool IsAbsent(DWORD err) {
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

bool WriteFully(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(text.size(), 1 << 20));
    if (!::WriteFile(file, text.data(), chunk, &written, nullptr) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

// Writes a new file and waits until its data are on the disk, so that the move that follows
// can never put an empty file in place of the settings after a power cut.
bool WriteDurably(const std::filesystem::path& path, std::string_view text, std::string& error) {
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    error = LastErrorText();
    return false;
  }
  const bool done = WriteFully(file.get(), text) && ::FlushFileBuffers(file.get());
  const DWORD err = ::GetLastError();
  if (!file.Close() || !done) {
    if (!done) ::SetLastError(err);
    error = LastErrorText();
    return false;
  }
  return true;
}

}  // namespace

// Only a file of sane size on a disk is read: a device or a pipe of that name never ends.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  const auto fail = [&](const std::string& reason) {
    error = "cannot read " + PathText(path) + ": " + reason;
    return false;
  };
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (IsAbsent(::GetLastError())) return true;
    return fail(LastErrorText());
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return fail(std::make_error_code(std::errc::is_a_directory).message());
  }
  const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return fail(LastErrorText());
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return fail("not a regular file");
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return fail(LastErrorText());
  if (static_cast<uintmax_t>(size.QuadPart) > kMaxIniFileSize) return fail(TooLarge());
  char buffer[16384];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) return fail(LastErrorText());
    if (n == 0) break;
    if (text.size() + n > kMaxIniFileSize) return fail(TooLarge());
    text.append(buffer, n);
  }
  return true;
}

bool IsReadOnlyFile(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view text,
                  const std::filesystem::path&, std::string& reason) {
  return WriteDurably(path, text, reason);
}

// Write-through: the move is on the disk when it returns.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& reason) {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  reason = LastErrorText();
  return false;
}

}  // namespace config
