#pragma once

#include <filesystem>

namespace platform {

// Where the program's messages go. From a terminal or a Command Prompt they are written there.
// A Windows program has no console of its own: it writes into the Command Prompt it was started
// from when there is one; started from Explorer, what it would have written there goes to
// mirsel.log in ProgramFolder, made when the first message comes (a run that says nothing
// leaves none). Called once, first thing.
void OpenMessageOutput(const std::filesystem::path& ProgramFolder);

// Whether what goes to standard error reaches the person or the script that started the game
// (a terminal, a console, a file or a pipe), rather than only the log.
bool MessagesReachCaller();

}  // namespace platform
