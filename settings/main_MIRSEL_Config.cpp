// MIRSEL_Config: the settings program. It edits mirsel.ini beside the game and starts nothing.
#include <QApplication>
#include <QFile>
#include <cstring>
#include <iostream>
#include <optional>

#include "config/ProgramFolder.h"
#include "config/StandardOutput.h"
#include "settings/DisplayCheck.h"
#include "settings/MainForm.h"

namespace {

// No display, or the help or the version could not be written.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// --help and --version are answered before Qt starts, so they work without a display.
// Returns the exit status when the command line asks for no dialog.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      help = true;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      version = true;
    } else {
      std::cerr << "MIRSEL_Config: "
                << (argv[i][0] == '-' ? "unknown option '" : "unexpected argument '") << argv[i]
                << "'\nTry 'MIRSEL_Config --help' for more information.\n";
      return kExitUsage;
    }
  }
  if (help) {
    std::cout << "Usage: MIRSEL_Config [OPTION]...\n"
                 "The settings of MIRSEL: display, movement keys, filtering, window or full\n"
                 "screen. Saves them to mirsel.ini in the current folder, or in its own folder\n"
                 "when the game's image/ folder is not in the current one.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help     show this help and exit\n"
                 "      --version  show the version and exit\n"
                 "\n"
                 "Exit status: 0 when the dialog is closed, 1 without a display or when this\n"
                 "help or the version cannot be written, 2 for a bad command line.\n";
  } else if (version) {
    std::cout << "MIRSEL_Config " MIRSEL_VERSION "\n";
  } else {
    return std::nullopt;
  }
  return config::StandardOutputWritten("MIRSEL_Config") ? 0 : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerCommandLine(argc, argv)) return *status;
  if (const auto missing = settings::MissingDisplay()) {
    std::cerr << "MIRSEL_Config: no display (" << *missing << ")\n";
    return kExitFailed;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MIRSEL_Config"));
  QApplication::setApplicationVersion(QStringLiteral(MIRSEL_VERSION));
  QApplication::setApplicationDisplayName(settings::Title());
  // Ties the window to its desktop entry and icon on Wayland.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mirsel.MirselConfig"));
  QApplication::setFont(settings::TMainForm::DialogFont());
  config::EnterProgramFolder(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());

  settings::TMainForm form("mirsel.ini");
  form.show();
  return QApplication::exec();
}
