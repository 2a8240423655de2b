#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/system/ReplacingFile.h"

namespace platform {

namespace {

constexpr int NameAttempts = 100;

HANDLE HandleOf(int Fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(Fd));
}

// While it is being written the file is marked for deletion, so that it vanishes with the
// process however that ends, as an unnamed file does on Linux; Commit takes the mark off.
bool MarkForDeletion(int Fd, bool Delete) {
  FILE_DISPOSITION_INFO info{};
  info.DeleteFile = Delete ? TRUE : FALSE;
  return SetFileInformationByHandle(HandleOf(Fd), FileDispositionInfo, &info, sizeof info) != 0;
}

}  // namespace

size_t TReplacingFile::NameMax(const std::filesystem::path&) {
  return 255;  // UTF-16 units, on every file system Windows writes
}

size_t TReplacingFile::NameLength(const std::filesystem::path& Name) {
  return Name.native().size();  // UTF-16 units
}

TReplacingFile::~TReplacingFile() {
  if (Fd >= 0) _close(Fd);
  if (!Named.empty() && !Committed_) DeleteFileW(Named.c_str());
}

void TReplacingFile::Fail(const std::string& What, int Errno) {
  if (Error_.empty()) Error_ = What + ": " + std::system_category().message(Errno);
}

void TReplacingFile::Open() {
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < NameAttempts && Fd < 0 && error == ERROR_FILE_EXISTS; ++attempt) {
    Named = HiddenName();
    // Others may read it, and it may be renamed and deleted while open.
    const HANDLE handle =
        CreateFileW(Named.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      continue;
    }
    Fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (Fd < 0) {
      CloseHandle(handle);
      DeleteFileW(Named.c_str());
      error = ERROR_TOO_MANY_OPEN_FILES;
    }
  }
  if (Fd < 0) {
    Named.clear();
    return Fail("cannot create", static_cast<int>(error));
  }
  MarkForDeletion(Fd, true);
}

bool TReplacingFile::Write(std::span<const uint8_t> Bytes) {
  if (!Error_.empty()) return false;
  const HANDLE handle = HandleOf(Fd);
  size_t done = 0;
  while (done < Bytes.size()) {
    DWORD n = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(Bytes.size() - done, 1 << 20));
    if (!WriteFile(handle, Bytes.data() + done, chunk, &n, nullptr) || n == 0) {
      const DWORD error = GetLastError();
      // A full disk can take half a write: cut it off, so that whatever reads the file finds
      // whole pieces only.
      LARGE_INTEGER size{};
      size.QuadPart = static_cast<LONGLONG>(Size);
      if (SetFilePointerEx(handle, size, nullptr, FILE_BEGIN)) SetEndOfFile(handle);
      Fail("cannot write", static_cast<int>(error != 0 ? error : ERROR_WRITE_FAULT));
      return false;
    }
    done += n;
  }
  Size += Bytes.size();
  return true;
}

bool TReplacingFile::Commit() {
  if (!Error_.empty()) return false;
  if (Committed_) return true;
  if (!MarkForDeletion(Fd, false) && GetLastError() != ERROR_INVALID_PARAMETER) {
    Fail("cannot put the file in place", static_cast<int>(GetLastError()));
    return false;
  }
  if (!MoveFileExW(Named.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Fail("cannot put the file in place", static_cast<int>(GetLastError()));
    MarkForDeletion(Fd, true);
    return false;
  }
  // The name it had is gone; the file keeps its hidden attribute off under Target's name.
  SetFileAttributesW(Target.c_str(), FILE_ATTRIBUTE_NORMAL);
  Named.clear();
  Committed_ = true;
  return true;
}

}  // namespace platform
