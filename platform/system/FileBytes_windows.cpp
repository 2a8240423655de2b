#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/system/FileBytes.h"

namespace platform {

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
