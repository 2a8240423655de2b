#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/model/SettingsModel.h"

class QEvent;
class QMouseEvent;
class QRadioButton;
class QTextEdit;

namespace settings {

class TDialogStyle;

// The window's caption and the program's title.
QString Title();

// MIRSEL_Config's only window on Linux, a Qt face of TSettingsModel: the five settings of
// mirsel.ini as radio buttons, an explanation of whatever the mouse is over, and the four
// buttons that reset, reload, save or discard. The choices are written on 設定完了 only.
class TMainForm : public QWidget {
  Q_OBJECT

 public:
  // `iniPath` is the settings file; the program passes "mirsel.ini" in its working folder.
  explicit TMainForm(std::filesystem::path iniPath, QWidget* parent = nullptr);
  ~TMainForm() override;

  // "ＭＳ Ｐゴシック" at 12 pixels; where it is missing (Linux), its metric twin IPA P Gothic.
  static QFont DialogFont();

  void FormCreate();
  void MoveKeyClick(QObject* sender);

  void FormMouseMove();
  void D3DFormatGroupMouseMove();
  void MoveKeyGroupMouseMove();
  void FilterGroupMouseMove();
  void ScreenGroupMouseMove();
  void SizeGroupMouseMove();
  void DefaultButtonMouseMove();
  void ResetButtonMouseMove();
  void OKButtonMouseMove();
  void CancelButtonMouseMove();

  void DefaultButtonClick();
  void ResetButtonClick();
  void OKButtonClick();
  void CancelButtonClick();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Handler = void (TMainForm::*)();

  void BuildControls();
  void FitCaption(QRadioButton* button);
  void BuildInfoMessage();
  void SetTabOrder();
  void ConnectHandlers();
  void Watch(const char* name, Handler onMouseMove);

  void LoadSettings();
  bool SaveSettings();
  void SetDefaults();

  // Checks the radio buttons the model has chosen.
  void ShowChoices();
  void ShowInfo(const QString& text);
  void ShowError(const QString& text);

  TSettingsModel model_;
  std::unique_ptr<TDialogStyle> style_;
  QTextEdit* infoMessage_ = nullptr;
  std::vector<std::pair<QObject*, Handler>> mouseMoveHandlers_;
};

}  // namespace settings
