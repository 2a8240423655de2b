#pragma once

namespace platform {

// Signals that end the game, set up once before it starts. SIGTERM and SIGINT
// end a run in order (SDL turns them into a quit), with the recording
// finished; a hang-up (SIGHUP: the terminal or the session went away) and a
// quit from the keyboard (SIGQUIT) end it the same way, rather than losing the
// recording's end (SIGQUIT's core dump is left to SIGABRT). A file-size limit
// (SIGXFSZ) makes writes fail instead of killing the game, so a recording
// stops there as on a full disk. Signals the parent chose to ignore, as nohup
// does, stay ignored.
//
// Windows has none of these signals: there Ctrl+C and Ctrl+Break in the console the game was
// started from end a run in order the same way, and closing that console ends it as Windows
// ends any program.
void EndRunsOnSignals();

}  // namespace platform
