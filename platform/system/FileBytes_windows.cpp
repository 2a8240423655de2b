/*
 * Reads files through Win32 handles for the two public readers. ReadRegular first checks the
 * attributes for a folder. It then opens the file shared for reading, writing and deletion,
 * requires a disk file and checks its size. It reads until ReadFile returns 0 bytes. The
 * TReadFault it returns is worded by ReadFileBytes in the same terms the POSIX build uses, and by
 * ReadRegularFileBytes with "cannot open:" or "cannot read:".
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/system/FileBytes.h"

namespace platform {

namespace {

// Deleter that lets std::unique_ptr hold a HANDLE and call CloseHandle on it.
struct THandleCloser {
  void operator()(HANDLE Handle) const { CloseHandle(Handle); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// The system's own wording, in the language of the player's Windows.
std::string SystemText(DWORD Error) {
  // Turns a Win32 error code into the system's message text.
  return std::system_category().message(static_cast<int>(Error));
}

std::string LargerThan(uintmax_t MaxBytes) {
  return "larger than " + std::to_string(MaxBytes >> 20) + " MiB";
}

// Where reading a file stopped, for each reader to word as it needs.
struct TReadFault {
  // Missing and Folder are kept apart from Open so that ReadFileBytes can word them as strerror
  // does on POSIX.
  enum { None, Missing, Folder, Open, NotRegular, TooLarge, Read } Step = None;
  // Holds GetLastError for the steps that fail on a system call; it is 0 for Folder, NotRegular
  // and TooLarge.
  DWORD Error = 0;
};

// Reads a file on the disk of at most MaxBytes whole; anything else (a folder, a named pipe, a
// device such as CON) is refused before a byte is read. Others may go on writing, replacing or
// deleting it meanwhile: a run being recorded is read while it grows.
TReadFault ReadRegular(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                       uintmax_t MaxBytes) {
  // Reads GetLastError when it is called, so it must be called straight after the call that
  // failed.
  const auto fault = [](auto Step) { return TReadFault{Step, GetLastError()}; };
  // Checked before opening, so a folder is reported as a folder and not by whatever error opening
  // it would give. If the attributes cannot be read, for example for a missing file, the path goes
  // on to CreateFileW, which reports the reason.
  const DWORD attributes = GetFileAttributesW(File.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {TReadFault::Folder};
  // The share flags let other programs keep writing, renaming or deleting the file while it is
  // read.
  const THandle file(CreateFileW(File.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? TReadFault::Missing : TReadFault::Open, error};
  }
  // Named pipes and character devices such as CON have other file types and are refused here.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return {TReadFault::NotRegular};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return fault(TReadFault::Read);
  if (static_cast<uintmax_t>(size.QuadPart) > MaxBytes) return {TReadFault::TooLarge};
  // Same bound as in the POSIX reader: one byte past the cap is enough to show that a file grew
  // beyond it. UINTMAX_MAX has no room for + 1.
  const uintmax_t room = MaxBytes == UINTMAX_MAX ? MaxBytes : MaxBytes + 1;
  // One spare byte past the reported size, so a file that has not grown ends on a 0-byte read
  // without a resize.
  Bytes.resize(static_cast<size_t>(size.QuadPart) + 1);
  size_t have = 0;
  for (;;) {
    if (have == Bytes.size())
      Bytes.resize(static_cast<size_t>(std::min<uintmax_t>(have + 65536, room)));
    DWORD n = 0;
    // ReadFile takes a DWORD count, so one call asks for at most 1 GiB.
    const auto want = static_cast<DWORD>(std::min<size_t>(Bytes.size() - have, 1 << 30));
    if (!ReadFile(file.get(), Bytes.data() + have, want, &n, nullptr))
      return fault(TReadFault::Read);
    if (n == 0) break;
    have += n;
    // The file grew past the cap while being read.
    if (have > MaxBytes) return {TReadFault::TooLarge};
  }
  Bytes.resize(have);
  return {};
}

}  // namespace

// Looks at the file without opening it, through std::filesystem, and uses the same wording as
// ReadFileBytes.
bool RegularFileThere(const std::filesystem::path& File, std::string& Error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(File, ec);
  // Tested before ec, so a missing file reads as strerror(ENOENT) whatever ec holds.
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

// With the default cap, a file larger than 16 MiB gives "larger than 16 MiB".
bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error, uintmax_t MaxBytes) {
  const TReadFault fault = ReadRegular(File, Bytes, MaxBytes);
  switch (fault.Step) {
    case TReadFault::None:
      return true;
    case TReadFault::Missing:
      Error = std::strerror(ENOENT);
      break;
    case TReadFault::Folder:
      Error = std::strerror(EISDIR);
      break;
    case TReadFault::NotRegular:
      Error = "not a regular file";
      break;
    case TReadFault::TooLarge:
      Error = LargerThan(MaxBytes);
      break;
    // Open, and Read failures from GetFileSizeEx or ReadFile, are worded by the system.
    default:
      Error = SystemText(fault.Error);
      break;
  }
  return false;
}

bool ReadRegularFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                          std::string& Error) {
  // No cap, so TooLarge cannot occur and has no wording of its own.
  const TReadFault fault = ReadRegular(File, Bytes, UINTMAX_MAX);
  switch (fault.Step) {
    case TReadFault::None:
      return true;
    // A missing file and any other open failure are both worded with the system's reason.
    case TReadFault::Missing:
    case TReadFault::Open:
      Error = "cannot open: " + SystemText(fault.Error);
      break;
    case TReadFault::Folder:
      Error = "cannot read: it is a directory";
      break;
    case TReadFault::NotRegular:
      Error = "cannot read: not a regular file";
      break;
    default:
      Error = "cannot read: " + SystemText(fault.Error);
      break;
  }
  return false;
}

}  // namespace platform
