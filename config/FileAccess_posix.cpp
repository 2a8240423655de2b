#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "config/FileAccess.h"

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

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxSettingsFileSize / (1024 * 1024)) + " MB";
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

// Makes the rename itself last. The file is in place by now: a folder that cannot be opened
// or a file system that cannot sync one (EINVAL) leaves nothing more to do, and only a failed
// sync is reported.
bool SyncFolder(const std::filesystem::path& folder, std::string& reason) {
  const FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir || ::fsync(dir.get()) == 0 || errno == EINVAL) return true;
  reason = ErrnoText(errno);
  return false;
}

}  // namespace

bool ReadSettingsFile(const std::filesystem::path& path, std::string& text, std::string& reason) {
  const auto fail = [&](const std::string& why) {
    reason = why;
    return false;
  };
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    return fail(ErrnoText(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(KindOf(info.st_mode));
  if (static_cast<uintmax_t>(info.st_size) > kMaxSettingsFileSize) return fail(TooLarge());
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
    if (text.size() + static_cast<size_t>(n) > kMaxSettingsFileSize) return fail(TooLarge());
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

TFileFacts FactsOf(const std::filesystem::path& path) {
  TFileFacts facts;
  struct stat info {};
  facts.Exists = ::stat(path.c_str(), &info) == 0;
  facts.Regular = facts.Exists && S_ISREG(info.st_mode);
  if (!facts.Regular) return facts;
  // The mode bits count on their own because root may write anything.
  facts.ReadOnly =
      (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
  facts.Mode = info.st_mode & 07777;
  return facts;
}

bool WriteDurably(const std::filesystem::path& path, std::string_view text,
                  std::optional<uint32_t> mode, std::string& reason) {
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!file) {
    reason = ErrnoText(errno);
    return false;
  }
  const bool done = WriteFully(file.get(), text) &&
                    (!mode || ::fchmod(file.get(), static_cast<mode_t>(*mode)) == 0) &&
                    ::fsync(file.get()) == 0;
  const int err = errno;
  if (file.Close() != 0 || !done) {
    reason = ErrnoText(done ? errno : err);
    return false;
  }
  return true;
}

bool PutInPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& reason) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  return SyncFolder(to.has_parent_path() ? to.parent_path() : std::filesystem::path("."), reason);
}

}  // namespace config
