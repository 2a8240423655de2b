#pragma once

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// Windows has no named pipes in the file system, no /dev, and its symbolic links and
// permission bits need rights a player's account lacks: the tests of those skip there, or
// leave out those cases, and say so.
namespace testing_support {

#ifdef _WIN32
inline constexpr bool PosixFiles = false;
#else
inline constexpr bool PosixFiles = true;
#endif

// A named pipe (FIFO) at Path; false where there are none.
inline bool MakeFifo(const std::filesystem::path& Path) {
#ifdef _WIN32
  (void)Path;
  return false;
#else
  return mkfifo(Path.c_str(), 0600) == 0;
#endif
}

}  // namespace testing_support

#define MIRSEL_SKIP_WITHOUT_POSIX_FILES(What) \
  if (!testing_support::PosixFiles) GTEST_SKIP() << "Windows has no " What
