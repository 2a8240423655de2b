#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/system/FileBytes.h"

namespace platform {

namespace {

std::string LargerThan(uintmax_t MaxBytes) {
  return "larger than " + std::to_string(MaxBytes >> 20) + " MiB";
}

}  // namespace

bool RegularFileThere(const std::filesystem::path& File, std::string& Error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(File, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    Error = std::strerror(ENOENT);
    return false;
  }
  if (ec) {
    Error = ec.message();
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    Error = std::strerror(EISDIR);
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    Error = "not a regular file";
    return false;
  }
  return true;
}

bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error, uintmax_t MaxBytes) {
  // Only a file on the disk is read: a pipe or a device name may never end.
  if (!RegularFileThere(File, Error)) return false;
  struct TClose {
    void operator()(std::FILE* F) const { std::fclose(F); }
  };
  errno = 0;
  const std::unique_ptr<std::FILE, TClose> file(OpenBinaryFile(File));
  if (!file) {
    Error = std::strerror(errno);
    return false;
  }
  Bytes.clear();
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    // The file may still grow while it is read: it stays under the cap all the same.
    if (Bytes.size() + n > MaxBytes) {
      Error = LargerThan(MaxBytes);
      return false;
    }
    Bytes.insert(Bytes.end(), buffer, buffer + n);
  }
  if (std::ferror(file.get())) {
    Error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

std::FILE* OpenBinaryFile(const std::filesystem::path& File) {
  return _wfopen(File.c_str(), L"rb");
}

bool ReadRegularFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                          std::string& Error) {
  const auto failed = [&](const char* What) {
    Error =
        std::string(What) + ": " + std::system_category().message(static_cast<int>(GetLastError()));
    return false;
  };
  const DWORD attributes = GetFileAttributesW(File.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Error = "cannot read: it is a directory";
    return false;
  }
  struct TCloser {
    void operator()(HANDLE Handle) const { CloseHandle(Handle); }
  };
  // Shared for writing: the run being recorded may still be writing it.
  const HANDLE opened = CreateFileW(File.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return failed("cannot open");
  const std::unique_ptr<void, TCloser> file(opened);
  if (GetFileType(opened) != FILE_TYPE_DISK) {
    Error = "cannot read: not a regular file";
    return false;
  }
  Bytes.clear();
  size_t size = 0;
  for (;;) {
    if (size == Bytes.size()) Bytes.resize(size + 65536);
    DWORD n = 0;
    if (!ReadFile(opened, Bytes.data() + size, static_cast<DWORD>(Bytes.size() - size), &n,
                  nullptr)) {
      return failed("cannot read");
    }
    if (n == 0) break;
    size += n;
  }
  Bytes.resize(size);
  return true;
}

}  // namespace platform
