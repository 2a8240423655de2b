#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/system/FileBytes.h"

namespace platform {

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
