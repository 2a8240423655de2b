/*
 * Switches the current folder to programFolder only when image/ is not reachable from here and
 * programFolder is an existing folder other than the current one.
 */
#include "config/ProgramFolder.h"

#include <system_error>

namespace config {

bool EnterProgramFolder(const std::filesystem::path& programFolder) {
  std::error_code ec;
  if (std::filesystem::is_directory("image", ec)) return false;
  if (programFolder.empty() || !std::filesystem::is_directory(programFolder, ec)) return false;
  // Already in that folder: nothing changes, so the answer is false.
  if (std::filesystem::equivalent(programFolder, std::filesystem::current_path(ec), ec)) {
    return false;
  }
  std::filesystem::current_path(programFolder, ec);
  return !ec;
}

}  // namespace config
