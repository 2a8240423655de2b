#pragma once

#include <string>

namespace platform {

// Ends the program after a failure it cannot recover from (a missing data file,
// an SDL call that failed): one line on stderr, a message box where a display
// exists, exit status 1, also when the program is stopped while the box shows.
[[noreturn]] void FatalError(const std::string& message);

// The same with SDL's last error appended: "<what>: <SDL_GetError()>".
[[noreturn]] void FatalSdlError(const std::string& what);

}  // namespace platform
