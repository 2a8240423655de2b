#pragma once

#include <string>

namespace platform {

// Ends the program after a failure it cannot recover from (a missing data file,
// an SDL call that failed): one line on stderr, a message box where a display
// exists, exit status 1, also when the program is stopped while the box shows.
[[noreturn]] void FatalError(const std::string& message);

// For an error that ends the game before it starts (a bad command line, a replay it cannot
// read), said on stderr already: shown in the same message box when stderr reaches no one, as
// for a Windows program started from Explorer.
void ShowErrorIfUnheard(const std::string& message);

// The same with SDL's last error appended: "<what>: <SDL_GetError()>".
[[noreturn]] void FatalSdlError(const std::string& what);

}  // namespace platform
