#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/system/FileBytes.h"

namespace platform {

namespace {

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

std::string LargerThan(uintmax_t MaxBytes) {
  return "larger than " + std::to_string(MaxBytes >> 20) + " MiB";
}

}  // namespace

bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error, uintmax_t MaxBytes) {
  const auto fail = [&](std::string Reason) {
    Error = std::move(Reason);
    return false;
  };
  // Not blocking: a pipe without a writer is refused below, not waited for.
  const TDescriptor file(open(File.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (fstat(file.Fd, &info) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail(NotRegular(info.st_mode));
  if (static_cast<uintmax_t>(info.st_size) > MaxBytes) return fail(LargerThan(MaxBytes));
  // The file may still grow while it is read: it stays under the cap all the same.
  const uintmax_t room = MaxBytes + 1;
  Bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t size = 0;
  for (;;) {
    if (size == Bytes.size())
      Bytes.resize(static_cast<size_t>(std::min<uintmax_t>(size + 65536, room)));
    const ssize_t n = read(file.Fd, Bytes.data() + size, Bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    size += static_cast<size_t>(n);
    if (size > MaxBytes) return fail(LargerThan(MaxBytes));
  }
  Bytes.resize(size);
  return true;
}

std::FILE* OpenBinaryFile(const std::filesystem::path& File) {
  return std::fopen(File.c_str(), "rb");
}

bool ReadRegularFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                          std::string& Error) {
  const auto failed = [&](const char* What) {
    Error = std::string(What) + ": " + std::strerror(errno);
    return false;
  };
  struct TDescriptor {
    int Fd = -1;
    ~TDescriptor() {
      if (Fd >= 0) close(Fd);
    }
  };
  // Not blocking: a pipe without a writer must be refused, not waited for.
  const TDescriptor file{open(File.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.Fd < 0) return failed("cannot open");
  struct stat info {};
  if (fstat(file.Fd, &info) != 0) return failed("cannot read");
  if (S_ISDIR(info.st_mode)) {
    Error = "cannot read: it is a directory";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    Error = "cannot read: not a regular file";
    return false;
  }
  Bytes.assign(static_cast<size_t>(info.st_size), 0);
  size_t size = 0;
  for (;;) {
    if (size == Bytes.size()) Bytes.resize(size + 65536);  // the file may still grow
    const ssize_t n = read(file.Fd, Bytes.data() + size, Bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed("cannot read");
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  Bytes.resize(size);
  return true;
}

}  // namespace platform
