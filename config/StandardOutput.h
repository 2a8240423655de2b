#pragma once

#include <string_view>

namespace config {

// Whatever the program wrote to standard output (its help, its version, a replay's line, the
// figures) has reached it; else says why on stderr, as "<Program>: cannot write to standard
// output: <why>", and returns false: a script reading it would get less, or nothing.
bool StandardOutputWritten(std::string_view Program);

}  // namespace config
