/*
 * Copies argv after the program's name unchanged; an argc of 0 gives no arguments.
 */
#include "platform/system/ProgramArguments.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace platform
