// MIRSEL_Config: the settings program. It edits mirsel.ini beside the game and starts nothing.
#include <QApplication>
#include <QFile>

#include "config/ProgramFolder.h"
#include "settings/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MIRSEL_Config"));
  QApplication::setApplicationDisplayName(settings::kTitle);
  QApplication::setFont(settings::TMainForm::DialogFont());
  config::EnterProgramFolder(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());

  settings::TMainForm form("mirsel.ini");
  form.show();
  return QApplication::exec();
}
