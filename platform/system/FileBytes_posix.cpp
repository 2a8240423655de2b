/*
 * Reads files through POSIX descriptors for the two public readers. ReadRegular does the work: it
 * opens without blocking, checks the kind and size with fstat, then reads until a read returns 0.
 * It returns a TReadFault recording the step where it stopped. ReadFileBytes and
 * ReadRegularFileBytes each turn that fault into their own wording. RegularFileThere only looks at
 * the file with stat.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/system/FileBytes.h"

namespace platform {

namespace {

// Owns one descriptor and closes it when it goes out of scope, on every return path; it cannot be
// copied, so the descriptor is never closed twice.
class TDescriptor {
 public:
  explicit TDescriptor(int AFd) : Fd(AFd) {}
  ~TDescriptor() {
    if (Fd >= 0) close(Fd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;

  int Fd;
};

// Why a file of this kind is not read.
std::string NotRegular(mode_t Mode) {
  if (S_ISDIR(Mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(Mode)) return "a pipe, not a regular file";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device, not a regular file";
  return "not a regular file";
}

// Whole MiB, rounded down: 16 << 20 gives "larger than 16 MiB".
std::string LargerThan(uintmax_t MaxBytes) {
  return "larger than " + std::to_string(MaxBytes >> 20) + " MiB";
}

// Where reading a file stopped, for each reader to word as it needs.
struct TReadFault {
  // Step names the call that stopped the read; None means every byte was read.
  enum { None, Open, Stat, NotRegular, TooLarge, Read } Step = None;
  int Errno = 0;
  // Set only for NotRegular, so each reader can tell a directory from a pipe or a device.
  mode_t Mode = 0;
};

// Reads a regular file of at most MaxBytes whole; anything else is refused before a byte is
// read. Not blocking: a pipe without a writer is refused, not waited for.
TReadFault ReadRegular(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                       uintmax_t MaxBytes) {
  // Reads errno when it is called, so it must be called straight after the call that failed.
  const auto fault = [](auto Step, mode_t Mode = 0) { return TReadFault{Step, errno, Mode}; };
  // O_NONBLOCK makes opening a pipe with no writer return at once instead of waiting.
  const TDescriptor file(open(File.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Fd < 0) return fault(TReadFault::Open);
  struct stat info {};
  if (fstat(file.Fd, &info) != 0) return fault(TReadFault::Stat);
  if (!S_ISREG(info.st_mode)) return fault(TReadFault::NotRegular, info.st_mode);
  // The size fstat reports is checked before any memory is taken for it.
  if (static_cast<uintmax_t>(info.st_size) > MaxBytes) return fault(TReadFault::TooLarge);
  // The file may still grow while it is read (a run being recorded): it stays under the cap.
  const uintmax_t room = MaxBytes == UINTMAX_MAX ? MaxBytes : MaxBytes + 1;
  // One spare byte past the reported size: a file that has not grown fills all but that byte, and
  // the next read returns 0 into it without a resize. A 100-byte file gets 101 bytes, reads 100,
  // then 0, and is trimmed to 100.
  Bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t size = 0;
  for (;;) {
    // Room has run out: the file grew. The buffer grows by 64 KiB but never past room, which is
    // MaxBytes + 1 unless there is no cap. Reaching MaxBytes + 1 is enough to see that the file is
    // too large.
    if (size == Bytes.size())
      Bytes.resize(static_cast<size_t>(std::min<uintmax_t>(size + 65536, room)));
    const ssize_t n = read(file.Fd, Bytes.data() + size, Bytes.size() - size);
    // A read cut short by a signal is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fault(TReadFault::Read);
    if (n == 0) break;
    size += static_cast<size_t>(n);
    // The file has grown past the cap while being read.
    if (size > MaxBytes) return fault(TReadFault::TooLarge);
  }
  // Drops the spare byte and any unused room.
  Bytes.resize(size);
  return {};
}

}  // namespace

// stat follows symbolic links, so a link to a regular file counts as one.
bool RegularFileThere(const std::filesystem::path& File, std::string& Error) {
  struct stat info {};
  if (stat(File.c_str(), &info) != 0) {
    Error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    Error = NotRegular(info.st_mode);
    return false;
  }
  return true;
}

bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error, uintmax_t MaxBytes) {
  // The Open, Stat and Read steps fall to the default case, worded only by their errno.
  const TReadFault fault = ReadRegular(File, Bytes, MaxBytes);
  switch (fault.Step) {
    case TReadFault::None:
      return true;
    case TReadFault::NotRegular:
      Error = NotRegular(fault.Mode);
      break;
    case TReadFault::TooLarge:
      Error = LargerThan(MaxBytes);
      break;
    default:
      Error = std::strerror(fault.Errno);
      break;
  }
  return false;
}

bool ReadRegularFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                          std::string& Error) {
  // With no cap the size check cannot fail, so every fault other than NotRegular is worded by its
  // errno. Stat and Read both read "cannot read:".
  const TReadFault fault = ReadRegular(File, Bytes, UINTMAX_MAX);
  switch (fault.Step) {
    case TReadFault::None:
      return true;
    case TReadFault::Open:
      Error = std::string("cannot open: ") + std::strerror(fault.Errno);
      break;
    case TReadFault::NotRegular:
      Error = S_ISDIR(fault.Mode) ? "cannot read: it is a directory"
                                  : "cannot read: not a regular file";
      break;
    default:
      Error = std::string("cannot read: ") + std::strerror(fault.Errno);
      break;
  }
  return false;
}

}  // namespace platform
