// MIRSEL_Config for Windows: the settings program. It edits mirsel.ini beside the game and
// starts nothing.
#include <windows.h>

#include <filesystem>
#include <string>

#include "config/ProgramFolder.h"
#include "settings/windows/MainForm.h"

namespace {

std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  config::EnterProgramFolder(ProgramFolder());
  settings::TMainForm form("mirsel.ini", instance);
  form.Show(showCommand);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and the arrow keys move between the controls as in any Windows dialog.
    if (::IsDialogMessageW(form.Handle(), &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
