/*
 * Flushes standard output and reports on stderr why the flush failed, if it did.
 */
#include "config/StandardOutput.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace config {

bool StandardOutputWritten(std::string_view Program) {
  // Cleared first so that a leftover errno from an earlier call is not reported.
  errno = 0;
  if (std::cout.flush()) return true;
  const int error = errno != 0 ? errno : EIO;
  std::cerr << Program << ": cannot write to standard output: " << std::strerror(error) << "\n";
  return false;
}

}  // namespace config
