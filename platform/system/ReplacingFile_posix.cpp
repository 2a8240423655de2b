#include "platform/system/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr mode_t FileMode = 0666;  // less the umask, as for any new file
constexpr int NameAttempts = 100;

std::filesystem::path FolderOf(const std::filesystem::path& File) {
  return File.has_parent_path() ? File.parent_path() : std::filesystem::path(".");
}

}  // namespace

size_t TReplacingFile::NameMax(const std::filesystem::path& File) {
  const long max = pathconf(FolderOf(File).c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

size_t TReplacingFile::NameLength(const std::filesystem::path& Name) {
  return Name.native().size();  // bytes
}

TReplacingFile::~TReplacingFile() {
  if (Fd >= 0) close(Fd);
  if (!Named.empty()) unlink(Named.c_str());
}

void TReplacingFile::Fail(const std::string& What, int Errno) {
  if (Error_.empty()) Error_ = What + ": " + std::strerror(Errno);
}

void TReplacingFile::Open() {
  Fd = open(FolderOf(Target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, FileMode);
  if (Fd >= 0) return;
  // Not every file system has unnamed files; those get a hidden name.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
    return Fail("cannot create", errno);
  int error = EEXIST;
  for (int attempt = 0; attempt < NameAttempts && Fd < 0 && error == EEXIST; ++attempt) {
    Named = HiddenName();
    Fd = open(Named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileMode);
    if (Fd < 0) error = errno;
  }
  if (Fd < 0) {
    Named.clear();
    Fail("cannot create", error);
  }
}

bool TReplacingFile::Write(std::span<const uint8_t> Bytes) {
  if (!Error_.empty()) return false;
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      // A full disk or a size limit can take half a write: cut it off, so
      // that whatever reads the file finds whole pieces only. Should that
      // fail too, readers still have to cope with the cut piece.
      [[maybe_unused]] const int cut = ftruncate(Fd, static_cast<off_t>(Size));
      Fail("cannot write", error);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  Size += Bytes.size();
  return true;
}

bool TReplacingFile::Commit() {
  if (!Error_.empty()) return false;
  if (Committed_) return true;
  // Only a name can be renamed over Target: an unnamed file gets a hidden one first.
  const std::string self = "/proc/self/fd/" + std::to_string(Fd);
  int error = EEXIST;
  for (int attempt = 0; attempt < NameAttempts && Named.empty() && error == EEXIST; ++attempt) {
    const auto name = HiddenName();
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Named = name;
    } else {
      error = errno;
    }
  }
  if (Named.empty()) {
    Fail("cannot put the file in place", error);
    return false;
  }
  if (std::rename(Named.c_str(), Target.c_str()) != 0) {
    Fail("cannot put the file in place", errno);
    return false;  // the destructor removes the hidden name
  }
  Named.clear();
  Committed_ = true;
  return true;
}

}  // namespace platform
