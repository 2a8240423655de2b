/*
 * Reads a whole file through a C stream into Bytes, 64 KiB at a time; when it cannot be opened or
 * read, Error gets the C library's wording of errno.
 */
#include "platform/system/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform {

bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error) {
  struct TClose {
    void operator()(std::FILE* F) const { std::fclose(F); }
  };
  // Cleared so that errno afterwards holds only what opening this file set.
  errno = 0;
  const std::unique_ptr<std::FILE, TClose> file(OpenBinaryFile(File));
  if (!file) {
    Error = std::strerror(errno);
    return false;
  }
  // Cleared only once the file is open, so a failed open leaves the caller's bytes as they were.
  Bytes.clear();
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    Bytes.insert(Bytes.end(), buffer, buffer + n);
  }
  // fread gives 0 both at the end and on failure, so only ferror tells them apart.
  if (std::ferror(file.get())) {
    // A folder opens but cannot be read.
    Error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace platform
