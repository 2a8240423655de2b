#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, as UTF-8 text. On Windows the arguments main()
// receives are in the system's code page, which cannot hold every file name; they are read
// again from the wide command line there.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
