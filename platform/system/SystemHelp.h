#pragma once

#include <string_view>

namespace platform {

// What the game's help says differently on each system.

// The command that starts the game: "mirsel", or "mirsel.exe" on Windows.
std::string_view ProgramCommand();

// What the game needs from the system to open its window, one sentence for the help; empty
// where nothing can be missing (a Windows desktop is always there).
std::string_view DisplayNeeds();

}  // namespace platform
