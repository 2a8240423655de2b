#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "config/IniFileIO.h"

namespace config {

namespace {

std::string ErrnoText(int err) {
  return std::generic_category().message(err);
}

// A file descriptor closed when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now, for the writer that must know whether the close worked.
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return ErrnoText(EISDIR);
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  return "not a regular file";
}

}  // namespace

// Only a regular file of sane size is read: a pipe would wait for a writer for ever, and a
// device such as /dev/zero never ends.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  const auto fail = [&](const std::string& reason) {
    error = "cannot read " + PathText(path) + ": " + reason;
    return false;
  };
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    return fail(ErrnoText(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(KindOf(info.st_mode));
  if (static_cast<uintmax_t>(info.st_size) > kMaxIniFileSize) return fail(TooLarge());
  // Non-blocking, so that a pipe put there since the look above cannot hold the open.
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) return fail(ErrnoText(errno));
  if (::fstat(file.get(), &info) != 0) return fail(ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return fail(KindOf(info.st_mode));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(ErrnoText(errno));
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > kMaxIniFileSize) return fail(TooLarge());
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

namespace {

// Read-only by its mode, or for this user. The mode bits count on their own because root may
// write anything, and a player who made the file read-only meant it.
bool IsReadOnly(const std::filesystem::path& path, const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool WriteFully(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes a new file and waits until its data are on the disk, so that the rename that follows
// can never put an empty file in place of the settings after a power cut. `mode` is the old
// file's, kept for the new one; a new file gets the usual ones.
bool WriteDurably(const std::filesystem::path& path, std::string_view text,
                  std::optional<mode_t> mode, std::string& error) {
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!file) {
    error = ErrnoText(errno);
    return false;
  }
  const bool done = WriteFully(file.get(), text) && (!mode || ::fchmod(file.get(), *mode) == 0) &&
                    ::fsync(file.get()) == 0;
  const int err = errno;
  if (file.Close() != 0 || !done) {
    error = ErrnoText(done ? errno : err);
    return false;
  }
  return true;
}

// Makes the rename itself last. The file is in place by now: a folder that cannot be opened
// or a file system that cannot sync one (EINVAL) leaves nothing more to do, and only a failed
// sync is reported.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
  const FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir || ::fsync(dir.get()) == 0 || errno == EINVAL) return true;
  error = ErrnoText(errno);
  return false;
}

}  // namespace

bool IsReadOnlyFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IsReadOnly(path, info);
}

// The new file keeps the old one's mode; a first file gets the usual ones.
bool WriteNewFile(const std::filesystem::path& path, std::string_view text,
                  const std::filesystem::path& replaced, std::string& reason) {
  struct stat old {};
  const bool exists = ::stat(replaced.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  return WriteDurably(path, text,
                      exists ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt, reason);
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& reason) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  return SyncFolder(FolderOf(to), reason);
}

}  // namespace config
