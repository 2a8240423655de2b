#include <SDL.h>
#include <windows.h>

#include "platform/system/FatalMessage.h"

namespace platform {

namespace {

// Ctrl+C, Ctrl+Break or the console closing while the box shows: nothing is left to end in
// order, so the game ends at once, and the box with it.
BOOL WINAPI EndAtOnce(DWORD Event) {
  if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT && Event != CTRL_CLOSE_EVENT) return FALSE;
  ExitProcess(1);
  return TRUE;
}

}  // namespace

void EndAtOnceOnStop() {
  SetConsoleCtrlHandler(&EndAtOnce, TRUE);
}

void ShowFatalMessage(const std::string& Message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MIRSEL", Message.c_str(), nullptr);
}

}  // namespace platform
