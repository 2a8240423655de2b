#include <SDL.h>
#include <windows.h>

#include "platform/system/Signals.h"

namespace platform {

namespace {

// Runs on a thread of its own: a quit event is safe to push from there, and the frame pump
// ends the run as it does when the window is closed.
BOOL WINAPI EndOnConsoleKey(DWORD Event) {
  if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT) return FALSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return TRUE;
}

}  // namespace

void EndRunsOnSignals() {
  SetConsoleCtrlHandler(&EndOnConsoleKey, TRUE);
}

}  // namespace platform
