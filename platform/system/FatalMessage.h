#pragma once

#include <string>

namespace platform {

// From a fatal error on, a signal that would end a run in order (a hang-up, an interrupt, a
// quit, a termination: nothing is left to end in order now) ends the program at once with
// status 1, and takes the error's message box with it: a service manager, a logout or
// `timeout` must not find a game that waits for a click nobody may give.
void EndAtOnceOnStop();

// Shows a fatal error's message box and returns once the player has closed it.
void ShowFatalMessage(const std::string& Message);

}  // namespace platform
