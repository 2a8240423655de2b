/*
 * Drives the settings dialog TMainForm through Qt Test against an ini file in a fresh temporary
 * folder for each test. init creates the folder and cleanup destroys the form before the folder.
 * Open builds the form on a path, shows it and waits for the window. Checked, Memo and CentreOf
 * read the dialog's state by object name. Data-driven slots cover layout, hover text, move-key
 * panels and load and save, and the rest cover defaults, cancel, error boxes, fonts and the memo's
 * drawn text.
 */
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <memory>

#include "settings/MainForm.h"

using settings::TMainForm;

namespace {

// The memo's text when the pointer is over no control with its own text; it is also the memo's
// initial text.
const char* const kFreeArea = "項目にマウスカーソルを合わせると\nここに説明が表示されます。";

// What a save writes when every setting is at its default: CR LF line ends and a blank line after
// the section.
const char* const kDefaultsFile =
    "[Config]\r\nD3DFormat=0\r\nMoveKey=0\r\nFilter=0\r\nFullScreen=0\r\nWindowSizeX=640\r\n"
    "WindowSizeY=480\r\n\r\n";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<none>";
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void layout_data();
  void layout();
  void windowAndFont();
  void captionsFit();
  void tabOrder();
  void hoverText_data();
  void hoverText();
  void hoverOntoRadioOrPanelKeepsText();
  void panelClickSelectsSet_data();
  void panelClickSelectsSet();
  void loadAndSave_data();
  void loadAndSave();
  void defaultsThenReset();
  void cancelAndCloseSaveNothing();
  void unwritableFileIsReported();
  void fileTooLargeToReadBackIsNotSaved();
  void unreadableFileIsReportedAndDefaultsShown();
  void japaneseGlyphsAreDrawn();
  void memoShowsThreeWholeLines();

 private:
  // Each test gets a fresh folder from init, so this path starts out absent.
  QString IniPath() const { return dir_->filePath(QStringLiteral("mirsel.ini")); }
  TMainForm& Open(const QString& path);
  QString Checked(const char* group) const;
  QString Memo() const;
  QPoint CentreOf(const char* name) const;

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TMainForm> form_;
};

void MainFormTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
}

// The form goes first, then the temporary folder and everything in it.
void MainFormTest::cleanup() {
  form_.reset();
  dir_.reset();
}

TMainForm& MainFormTest::Open(const QString& path) {
  // encodeName turns the path into the local file name encoding before it becomes a std::string.
  form_ = std::make_unique<TMainForm>(QFile::encodeName(path).toStdString());
  form_->show();
  // A window that is not exposed only gives a warning; the test goes on.
  if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("window not exposed");
  return *form_;
}

// Returns the object name of the checked radio button in the group, or an empty string when none
// is checked.
QString MainFormTest::Checked(const char* group) const {
  for (auto* b : form_->findChild<QGroupBox*>(group)->findChildren<QRadioButton*>()) {
    if (b->isChecked()) return b->objectName();
  }
  return {};
}

QString MainFormTest::Memo() const {
  return form_->findChild<QTextEdit*>("InfoMessage")->toPlainText();
}

// The form is the top-level window, so mapping to the form gives the window coordinates that
// QTest::mouseMove expects.
QPoint MainFormTest::CentreOf(const char* name) const {
  auto* w = form_->findChild<QWidget*>(name);
  return w->mapTo(form_.get(), w->rect().center());
}

// Each row's tag is a widget's object name, looked up in layout, and the geometry is relative to
// the named parent.
void MainFormTest::layout_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  auto row = [](const char* name, const char* parent, int l, int t, int w, int h,
                const char* caption) {
    QTest::newRow(name) << QString(parent) << QRect(l, t, w, h) << QString(caption);
  };
  row("InfoMessage", "MainForm", 0, 206, 376, 42, kFreeArea);
  row("D3DFormatGroup", "MainForm", 8, 0, 97, 113, "D3DFORMAT");
  row("D3DFormatButton0", "D3DFormatGroup", 8, 16, 81, 17, "A8R8G8B8");
  row("D3DFormatButton1", "D3DFormatGroup", 8, 40, 81, 17, "A4R4G4B4");
  row("D3DFormatButton2", "D3DFormatGroup", 8, 64, 81, 17, "R8G8B8");
  row("D3DFormatButton3", "D3DFormatGroup", 8, 88, 81, 17, "R5G6B5");
  row("MoveKeyGroup", "MainForm", 112, 0, 257, 89, "移動キー");
  // The three move-key radio buttons have no caption; the letter panels next to them show the
  // keys.
  row("MoveKeyButton0", "MoveKeyGroup", 8, 40, 17, 17, "");
  row("MoveKeyButton1", "MoveKeyGroup", 88, 40, 17, 17, "");
  row("MoveKeyButton2", "MoveKeyGroup", 168, 40, 17, 17, "");
  row("MoveKey00", "MoveKeyGroup", 40, 24, 17, 17, "W");
  row("MoveKey01", "MoveKeyGroup", 40, 56, 17, 17, "X");
  row("MoveKey02", "MoveKeyGroup", 24, 40, 17, 17, "A");
  row("MoveKey03", "MoveKeyGroup", 56, 40, 17, 17, "D");
  row("MoveKey10", "MoveKeyGroup", 120, 24, 17, 17, "W");
  row("MoveKey11", "MoveKeyGroup", 120, 40, 17, 17, "S");
  row("MoveKey12", "MoveKeyGroup", 104, 40, 17, 17, "A");
  row("MoveKey13", "MoveKeyGroup", 136, 40, 17, 17, "D");
  row("MoveKey20", "MoveKeyGroup", 208, 32, 17, 17, "D");
  row("MoveKey21", "MoveKeyGroup", 200, 48, 17, 17, "X");
  row("MoveKey22", "MoveKeyGroup", 184, 48, 17, 17, "Z");
  row("MoveKey23", "MoveKeyGroup", 216, 48, 17, 17, "C");
  row("FilterGroup", "MainForm", 8, 120, 137, 41, "バイリニアフィルタリング");
  row("FilterButton0", "FilterGroup", 16, 16, 49, 17, "有効");
  row("FilterButton1", "FilterGroup", 72, 16, 49, 17, "無効");
  row("ScreenGroup", "MainForm", 152, 96, 121, 65, "スクリーンモード");
  row("ScreenButton0", "ScreenGroup", 8, 16, 105, 17, "ウィンドウモード");
  row("ScreenButton1", "ScreenGroup", 8, 40, 105, 17, "全画面モード");
  row("SizeGroup", "MainForm", 280, 96, 89, 65, "画面解像度");
  row("SizeButton0", "SizeGroup", 8, 16, 65, 17, "640x480");
  row("SizeButton1", "SizeGroup", 8, 40, 65, 17, "1280x960");
  row("DefaultButton", "MainForm", 8, 168, 73, 33, "初期設定");
  row("ResetButton", "MainForm", 80, 168, 81, 33, "直前の設定");
  row("OKButton", "MainForm", 168, 168, 129, 33, "設定完了");
  row("CancelButton", "MainForm", 296, 168, 73, 33, "設定中止");
}

void MainFormTest::layout() {
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  TMainForm& form = Open(IniPath());
  auto* w = form.findChild<QWidget*>(QTest::currentDataTag());
  QVERIFY(w);
  QCOMPARE(w->parentWidget()->objectName(), parent);
  QCOMPARE(w->geometry(), geometry);
  QString text;
  // Only the cast for the widget's own kind succeeds, so text ends up holding that widget's
  // caption or plain text.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
  if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
  if (auto* m = qobject_cast<QTextEdit*>(w)) text = m->toPlainText();
  QCOMPARE(text, caption);
}

void MainFormTest::windowAndFont() {
  TMainForm& form = Open(IniPath());
  QCOMPARE(form.objectName(), QString("MainForm"));
  QCOMPARE(form.windowTitle(), QString("MIRSEL 動作設定"));
  QCOMPARE(form.size(), QSize(376, 248));
  // Equal minimum and maximum sizes make the dialog impossible to resize.
  QCOMPARE(form.minimumSize(), form.maximumSize());
  const Qt::WindowFlags flags = form.windowFlags();
  QVERIFY(flags & Qt::WindowTitleHint);
  // The title bar stays, but there is no close, minimise or maximise button and no system menu.
  QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
  // The Windows font where it exists, its metric twin IPA P Gothic here; 12 pixels high.
  const QFontInfo info(form.findChild<QTextEdit*>("InfoMessage")->font());
  QVERIFY2(QStringList({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPA Pゴシック"})
               .contains(info.family()),
           qPrintable(info.family()));
  QCOMPARE(info.pixelSize(), 12);
  for (auto* b : form.findChildren<QPushButton*>()) {
    // None of the push buttons is a default or auto-default button.
    QVERIFY(!b->isDefault() && !b->autoDefault());
  }
}

void MainFormTest::captionsFit() {
  TMainForm& form = Open(IniPath());
  for (auto* radio : form.findChildren<QRadioButton*>()) {
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    const QRect room =
        radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    // Radio captions must fit the style's contents area, which excludes the indicator.
    QVERIFY2(radio->fontMetrics().horizontalAdvance(radio->text()) <= room.width(),
             qPrintable(radio->objectName()));
  }
  for (auto* button : form.findChildren<QPushButton*>()) {
    // Push buttons and group titles are allowed the widget's width less 8 pixels of margin.
    QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 8,
             qPrintable(button->objectName()));
  }
  for (auto* group : form.findChildren<QGroupBox*>()) {
    QVERIFY2(group->fontMetrics().horizontalAdvance(group->title()) <= group->width() - 8,
             qPrintable(group->objectName()));
  }
}

void MainFormTest::tabOrder() {
  TMainForm& form = Open(IniPath());
  QStringList order;
  QWidget* w = form.findChild<QWidget*>("CancelButton");
  // Walks the focus chain from CancelButton until it comes back to it, keeping only widgets that
  // take focus by Tab.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != form.findChild<QWidget*>("CancelButton"));
  const QStringList expected = {"CancelButton",     "D3DFormatButton0", "D3DFormatButton1",
                                "D3DFormatButton2", "D3DFormatButton3", "FilterButton0",
                                "FilterButton1",    "MoveKeyButton0",   "MoveKeyButton1",
                                "MoveKeyButton2",   "ScreenButton0",    "ScreenButton1",
                                "SizeButton0",      "SizeButton1",      "DefaultButton",
                                "ResetButton",      "OKButton"};
  QCOMPARE(order, expected);
  // CancelButton holds the focus when the dialog opens, so it heads the list.
  QCOMPARE(form.focusWidget()->objectName(), QString("CancelButton"));
}

void MainFormTest::hoverText_data() {
  QTest::addColumn<QPoint>("at");  // in the form, where no radio button or panel lies
  QTest::addColumn<QString>("text");
  // Each point lies in a group but clear of its controls; for example x = 101 is right of the
  // format buttons, which end at 8 + 8 + 81 = 97, and left of the group's edge at 105.
  QTest::newRow("D3DFormatGroup")
      << QPoint(101, 60)
      << "○D3DFORMAT\n画像フォーマットの設定です。\n"
         "起動してもすぐに終了してしまう場合、ここを変えると解決するかも？";
  QTest::newRow("MoveKeyGroup") << QPoint(362, 80)
                                << "○移動キー\n自機の移動に使うキーを設定します。\n"
                                   "なお、この設定に関係無くカーソルキーでも移動可能です。";
  QTest::newRow("FilterGroup") << QPoint(138, 156)
                               << "○バイリニアフィルタリング\n"
                                  "画像の拡縮・回転描画の際に輪郭を滑らかにするかどうか。\n"
                                  "無効にすると画質低下と引き替えに動作が高速になります。";
  QTest::newRow("ScreenGroup") << QPoint(268, 156)
                               << "○スクリーンモード\nゲーム画面を画面全体で表示するかどうか。\n"
                                  "全画面は迫力がありますが、上手く表示できない場合があります。";
  QTest::newRow("SizeGroup") << QPoint(362, 156)
                             << "○画面解像度\nウィンドウモード表示のときのウィンドウサイズです。\n"
                                "もしリストにない解像度にしたい場合はmirsel.iniを直接編集どぞ。";
  QTest::newRow("DefaultButton") << QPoint(44, 184) << "○初期設定\n出荷時（笑）の設定に戻します。";
  QTest::newRow("ResetButton")
      << QPoint(120, 184) << "○直前の設定\nこの動作設定ウィンドウを起動する前の状態に戻します。";
  QTest::newRow("OKButton") << QPoint(232, 184)
                            << "○設定完了\n上記の設定を保存し、このウィンドウを閉じます。";
  QTest::newRow("CancelButton") << QPoint(332, 184)
                                << "○設定中止\n上記の設定を保存せず、このウィンドウを閉じます。";
  // x = 3 is left of DefaultButton, which starts at 8, so no control lies there.
  QTest::newRow("free area") << QPoint(3, 190) << kFreeArea;
  // Hovering over the memo itself also shows the free-area text.
  QTest::newRow("InfoMessage") << QPoint(188, 226) << kFreeArea;
}

void MainFormTest::hoverText() {
  QFETCH(QPoint, at);
  QFETCH(QString, text);
  TMainForm& form = Open(IniPath());
  // Start from another control's text, so that the free area's own text is seen to come back.
  QTest::mouseMove(form.windowHandle(), QPoint(362, 80));
  // The memo must now show this row's text.
  QTest::mouseMove(form.windowHandle(), at);
  QCOMPARE(Memo(), text);
}

void MainFormTest::hoverOntoRadioOrPanelKeepsText() {
  TMainForm& form = Open(IniPath());
  QWindow* window = form.windowHandle();
  QList<QWidget*> controls;
  for (auto* radio : form.findChildren<QRadioButton*>()) controls << radio;
  for (auto* panel : form.findChildren<QLabel*>()) controls << panel;
  // 13 radio buttons (4 + 3 + 2 + 2 + 2) and 12 letter panels.
  QCOMPARE(controls.size(), 13 + 12);
  for (QWidget* control : controls) {
    // Straight from a button onto the control, whose group box lies under it.
    QTest::mouseMove(window, CentreOf("OKButton"));
    const QString okText = Memo();
    QVERIFY(okText.startsWith("○設定完了"));
    // A corner point and the centre are both checked, and the memo must keep OK's text at each,
    // even though a group box lies under them.
    QTest::mouseMove(window, control->mapTo(&form, QPoint(3, 3)));
    QVERIFY2(Memo() == okText, qPrintable(control->objectName()));
    QTest::mouseMove(window, control->mapTo(&form, control->rect().center()));
    QVERIFY2(Memo() == okText, qPrintable(control->objectName()));
  }
  // From a group box onto one of its radio buttons: the group's text stays.
  QTest::mouseMove(window, QPoint(101, 60));
  QVERIFY(Memo().startsWith("○D3DFORMAT"));
  QTest::mouseMove(window, CentreOf("D3DFormatButton2"));
  QVERIFY(Memo().startsWith("○D3DFORMAT"));
}

void MainFormTest::panelClickSelectsSet_data() {
  QTest::addColumn<QString>("selected");
  const char* const panels[] = {"MoveKey00", "MoveKey01", "MoveKey02", "MoveKey03",
                                "MoveKey10", "MoveKey11", "MoveKey12", "MoveKey13",
                                "MoveKey20", "MoveKey21", "MoveKey22", "MoveKey23"};
  for (const char* panel : panels) {
    // The eighth character is the set digit, so "MoveKey12" gives MoveKeyButton1.
    QTest::newRow(panel) << QStringLiteral("MoveKeyButton") + QChar(panel[7]);
  }
}

void MainFormTest::panelClickSelectsSet() {
  QFETCH(QString, selected);
  // The file selects set 1.
  WriteAll(IniPath(), "[Config]\r\nMoveKey=1\r\n");
  TMainForm& form = Open(IniPath());
  // For panels of set 1, another set is selected first, so the click must change the selection and
  // not just leave it.
  if (selected == "MoveKeyButton1") form.findChild<QRadioButton*>("MoveKeyButton0")->click();
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, CentreOf(QTest::currentDataTag()));
  QCOMPARE(Checked("MoveKeyGroup"), selected);
}

void MainFormTest::loadAndSave_data() {
  // before: the file's content; shown: the checked button of each group; after: the file once OK
  // is clicked.
  QTest::addColumn<QByteArray>("before");  // "<none>": no file
  QTest::addColumn<QStringList>("shown");  // the checked button of each group
  QTest::addColumn<QByteArray>("after");   // after 設定完了
  const QStringList defaults = {"D3DFormatButton0", "MoveKeyButton0", "FilterButton0",
                                "ScreenButton0", "SizeButton0"};
  QTest::newRow("missing file") << QByteArray("<none>") << defaults << QByteArray(kDefaultsFile);
  // Values outside the allowed range are shown and saved as defaults.
  QTest::newRow("out-of-range values")
      << QByteArray("[Config]\nD3DFormat=7\nMoveKey=-1\nFilter=2\nFullScreen=5\n") << defaults
      << QByteArray(kDefaultsFile);
  // The only window sizes are the pairs 640x480 and 1280x960; any other pair falls back to
  // 640x480.
  QTest::newRow("800x600 becomes 640x480")
      << QByteArray("[Config]\nWindowSizeX=800\nWindowSizeY=600\n") << defaults
      << QByteArray(
             "[Config]\r\nWindowSizeX=640\r\nWindowSizeY=480\r\nD3DFormat=0\r\nMoveKey=0\r\n"
             "Filter=0\r\nFullScreen=0\r\n\r\n");
  // 1280 is only accepted together with 960.
  QTest::newRow("1280 with 600 is 640x480")
      << QByteArray("[Config]\nWindowSizeX=1280\nWindowSizeY=600\n") << defaults
      << QByteArray(
             "[Config]\r\nWindowSizeX=640\r\nWindowSizeY=480\r\nD3DFormat=0\r\nMoveKey=0\r\n"
             "Filter=0\r\nFullScreen=0\r\n\r\n");
  // Names match in any case and "$1" and "0x1" both read as 1. The saved file keeps the section's
  // case but writes each key in its usual case, with decimal values.
  QTest::newRow("every setting off its default, hex and lower case")
      << QByteArray(
             "[config]\nd3dformat=3\nmovekey=2\nfilter=$1\nfullscreen=0x1\nwindowsizex=1280\n"
             "windowsizey=960\n")
      << QStringList{"D3DFormatButton3", "MoveKeyButton2", "FilterButton1", "ScreenButton1",
                     "SizeButton1"}
      << QByteArray(
             "[config]\r\nD3DFormat=3\r\nMoveKey=2\r\nFilter=1\r\nFullScreen=1\r\n"
             "WindowSizeX=1280\r\nWindowSizeY=960\r\n\r\n");
  // Comments are dropped, keys already in the section keep their place, missing keys follow in a
  // fixed order, and other sections are written back with a blank line after each.
  QTest::newRow("comments lost, other sections kept")
      << QByteArray(
             "; by hand\r\n[Other]\r\nName=Pilot\r\n[Config]\r\n; keep?\r\nD3DFormat=2\r\n"
             "[Last]\r\nx=1\r\n")
      << QStringList{"D3DFormatButton2", "MoveKeyButton0", "FilterButton0", "ScreenButton0",
                     "SizeButton0"}
      << QByteArray(
             "[Other]\r\nName=Pilot\r\n\r\n[Config]\r\nD3DFormat=2\r\nMoveKey=0\r\nFilter=0\r\n"
             "FullScreen=0\r\nWindowSizeX=640\r\nWindowSizeY=480\r\n\r\n[Last]\r\nx=1\r\n\r\n");
  // The dialog has no sound controls; the game's volumes set by hand survive a save.
  QTest::newRow("the game's sound volumes kept")
      << QByteArray("[Sound]\nMusicVolume=40\nEffectVolume=0\n[Config]\nMoveKey=1\n")
      << QStringList{"D3DFormatButton0", "MoveKeyButton1", "FilterButton0", "ScreenButton0",
                     "SizeButton0"}
      << QByteArray(
             "[Sound]\r\nMusicVolume=40\r\nEffectVolume=0\r\n\r\n[Config]\r\nMoveKey=1\r\n"
             "D3DFormat=0\r\nFilter=0\r\nFullScreen=0\r\nWindowSizeX=640\r\nWindowSizeY=480\r\n"
             "\r\n");
  // Nor gamepad controls: the aim set by hand survives a save.
  QTest::newRow("the game's gamepad aim kept")
      << QByteArray("[Config]\nFilter=1\n[Joystick]\nAimMode=0\nAimSpeed=24\nAimDeadZone=10\n")
      << QStringList{"D3DFormatButton0", "MoveKeyButton0", "FilterButton1", "ScreenButton0",
                     "SizeButton0"}
      << QByteArray(
             "[Config]\r\nFilter=1\r\nD3DFormat=0\r\nMoveKey=0\r\nFullScreen=0\r\n"
             "WindowSizeX=640\r\nWindowSizeY=480\r\n\r\n[Joystick]\r\nAimMode=0\r\n"
             "AimSpeed=24\r\nAimDeadZone=10\r\n\r\n");
}

void MainFormTest::loadAndSave() {
  QFETCH(QByteArray, before);
  QFETCH(QStringList, shown);
  QFETCH(QByteArray, after);
  if (before != "<none>") WriteAll(IniPath(), before);
  TMainForm& form = Open(IniPath());
  const QStringList checked = {Checked("D3DFormatGroup"), Checked("MoveKeyGroup"),
                               Checked("FilterGroup"), Checked("ScreenGroup"),
                               Checked("SizeGroup")};
  QCOMPARE(checked, shown);
  // Only OK writes; opening the dialog leaves the file, or its absence, unchanged.
  QCOMPARE(ReadAll(IniPath()), before);  // opening writes nothing
  QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  QCOMPARE(ReadAll(IniPath()), after);
  QVERIFY(!form.isVisible());
  // The save leaves no other file in the folder.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"mirsel.ini"});
}

void MainFormTest::defaultsThenReset() {
  const QByteArray file =
      "[Config]\nD3DFormat=1\nMoveKey=2\nFilter=1\nFullScreen=1\n"
      "WindowSizeX=1280\nWindowSizeY=960\n";
  WriteAll(IniPath(), file);
  TMainForm& form = Open(IniPath());
  const QStringList groups = {"D3DFormatGroup", "MoveKeyGroup", "FilterGroup", "ScreenGroup",
                              "SizeGroup"};
  auto checked = [&] {
    QStringList names;
    for (const QString& g : groups) names << Checked(qPrintable(g));
    return names;
  };
  const QStringList fromFile = {"D3DFormatButton1", "MoveKeyButton2", "FilterButton1",
                                "ScreenButton1", "SizeButton1"};
  QCOMPARE(checked(), fromFile);
  // DefaultButton changes only the controls; the file stays as it was.
  QTest::mouseClick(form.findChild<QPushButton*>("DefaultButton"), Qt::LeftButton);
  QCOMPARE(checked(), QStringList({"D3DFormatButton0", "MoveKeyButton0", "FilterButton0",
                                   "ScreenButton0", "SizeButton0"}));
  QCOMPARE(ReadAll(IniPath()), file);
  // ResetButton brings back the values read when the dialog opened, and the dialog stays open.
  QTest::mouseClick(form.findChild<QPushButton*>("ResetButton"), Qt::LeftButton);
  QCOMPARE(checked(), fromFile);
  QVERIFY(form.isVisible());
}

void MainFormTest::cancelAndCloseSaveNothing() {
  // D3DFormat=7 is out of range and a save would rewrite it, so an unchanged file proves nothing
  // was saved.
  const QByteArray file = "; mine\n[Config]\nD3DFormat=7\n";
  for (const bool byWindowManager : {false, true}) {
    WriteAll(IniPath(), file);
    // Open replaces the previous pass's form, so the second pass starts from the file again.
    TMainForm& form = Open(IniPath());
    form.findChild<QRadioButton*>("ScreenButton1")->click();
    if (byWindowManager) {
      QVERIFY(form.close());
    } else {
      QTest::mouseClick(form.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(ReadAll(IniPath()), file);
  }
}

void MainFormTest::unwritableFileIsReported() {
  // The settings file's folder does not exist, so nothing can be written there.
  const QString path = dir_->filePath(QStringLiteral("gone/mirsel.ini"));
  TMainForm& form = Open(path);
  // A missing file is normal, so opening shows no error box.
  QVERIFY(!form.findChild<QMessageBox*>("ErrorMessage"));  // a missing file is no error
  form.findChild<QRadioButton*>("SizeButton1")->click();
  form.findChild<QRadioButton*>("MoveKeyButton2")->click();
  QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  // The failed save shows a box that names the path, and the dialog stays open with the choices
  // made.
  auto* box = form.findChild<QMessageBox*>("ErrorMessage");
  QVERIFY(box);
  QVERIFY2(box->text().contains(path), qPrintable(box->text()));
  QVERIFY(box->isVisible());
  QVERIFY(form.isVisible());
  QCOMPARE(Checked("SizeGroup"), QString("SizeButton1"));
  QCOMPARE(Checked("MoveKeyGroup"), QString("MoveKeyButton2"));
  // Accepting the box does not close the dialog, and the file is never created.
  box->accept();
  QVERIFY(form.isVisible());
  QVERIFY(!QFile::exists(path));
}

void MainFormTest::fileTooLargeToReadBackIsNotSaved() {
  // Read fine, but saved with CR LF and a blank line after each section it would pass the
  // limit both programs read up to.
  QByteArray text;
  // Sections are added until the text is within 32 bytes of 1 MB. A section such as "[s0]\n" takes
  // 5 bytes but would be saved as "[s0]\r\n\r\n", 8 bytes, so the saved file would pass the limit.
  for (int i = 0; text.size() + 32 < 1024 * 1024; ++i) text += "[s" + QByteArray::number(i) + "]\n";
  QFile file(IniPath());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  TMainForm& form = Open(IniPath());
  QVERIFY(!form.findChild<QMessageBox*>("ErrorMessage"));
  QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  auto* box = form.findChild<QMessageBox*>("ErrorMessage");
  QVERIFY(box);
  QVERIFY2(box->text().contains("larger than 1 MB"), qPrintable(box->text()));
  QVERIFY(form.isVisible());
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The refused save leaves the file byte for byte as it was.
  QCOMPARE(file.readAll(), text);
}

void MainFormTest::unreadableFileIsReportedAndDefaultsShown() {
  // A folder in the place of the file: it exists but cannot be read.
  QVERIFY(QDir(dir_->path()).mkdir("mirsel.ini"));
  TMainForm& form = Open(IniPath());
  auto* box = form.findChild<QMessageBox*>("ErrorMessage");
  QVERIFY(box);
  QVERIFY2(box->text().contains("mirsel.ini"), qPrintable(box->text()));
  // With the file unreadable, each group shows its default.
  QCOMPARE(Checked("D3DFormatGroup"), QString("D3DFormatButton0"));
  QCOMPARE(Checked("SizeGroup"), QString("SizeButton0"));
  box->accept();
  // Saving would lose whatever the file holds, so it is refused and reported again.
  QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  QVERIFY(form.findChild<QMessageBox*>("ErrorMessage"));
  QVERIFY(form.isVisible());
  // The folder standing in for the file is left in place.
  QVERIFY(QFileInfo(IniPath()).isDir());
}

void MainFormTest::japaneseGlyphsAreDrawn() {
  TMainForm& form = Open(IniPath());
  auto* memo = form.findChild<QTextEdit*>("InfoMessage");
  const QRawFont raw = QRawFont::fromFont(memo->font());
  // The memo's font must have glyphs for these characters, or they would be drawn from another
  // font or not at all.
  for (const char32_t c : {U'項', U'ま', U'説', U'。'}) QVERIFY(raw.supportsCharacter(c));
  const QImage picture = form.grab().toImage();
  // The grabbed image is also saved to the test output folder.
  picture.save(QStringLiteral(MIRSEL_TEST_OUTPUT_DIR "/MIRSEL_Config.png"));
  // The memo's two lines are dark text on the button face: count the dark pixels in each line.
  const int lineTops[] = {208, 222};
  for (const int top : lineTops) {
    int dark = 0;
    for (int y = top; y < top + 12; ++y) {
      for (int x = 2; x < 200; ++x) dark += qGray(picture.pixel(x, y)) < 96;
    }
    QVERIFY2(dark > 150, qPrintable(QString::number(dark)));
  }
}

void MainFormTest::memoShowsThreeWholeLines() {
  TMainForm& form = Open(IniPath());
  auto* memo = form.findChild<QTextEdit*>("InfoMessage");
  const QSize size = memo->size();
  const int frame = memo->frameWidth();
  const QRect content(frame, frame, size.width() - 2 * frame, size.height() - 2 * frame);
  // The rows inside the frame that hold some dark text pixel.
  const auto textRows = [&](const QImage& picture) {
    QList<int> rows;
    for (int y = frame; y < picture.height() - frame; ++y) {
      bool dark = false;
      for (int x = content.left(); x <= content.right() && !dark; ++x) {
        dark = qGray(picture.pixel(x, y)) < 128;
      }
      if (dark) rows << y;
    }
    return rows;
  };
  using Hover = void (TMainForm::*)();
  // The group hover handlers are called directly through member pointers instead of moving the
  // mouse, so each group's text is put in the memo.
  const Hover groups[] = {&TMainForm::D3DFormatGroupMouseMove, &TMainForm::MoveKeyGroupMouseMove,
                          &TMainForm::FilterGroupMouseMove, &TMainForm::ScreenGroupMouseMove,
                          &TMainForm::SizeGroupMouseMove};
  for (const Hover hover : groups) {
    (form.*hover)();
    const QImage inBox = memo->grab().toImage();
    // The same memo with room below draws the text whole: whatever of it lies below the box's
    // content area is what the box cuts off.
    memo->resize(size.width(), 120);
    const QImage whole = memo->grab().toImage();
    memo->resize(size);
    const QList<int> rows = textRows(whole);
    QVERIFY2(!rows.isEmpty(), qPrintable(Memo()));
    int lines = 1;
    // A gap between dark rows starts a new line: for example, rows 3 to 12, 17 to 26 and 31 to 40
    // count as 1 + 2 = 3 lines.
    for (qsizetype i = 1; i < rows.size(); ++i) lines += rows[i] != rows[i - 1] + 1;
    QVERIFY2(lines == 3, qPrintable(Memo()));
    QVERIFY2(rows.last() <= content.bottom(),
             qPrintable(QStringLiteral("text down to row %1, box content ends at row %2: %3")
                            .arg(rows.last())
                            .arg(content.bottom())
                            .arg(Memo())));
    // Inside the content area the real memo must draw the same pixels as the tall one, so no line
    // is scrolled or clipped.
    QVERIFY2(inBox.copy(content) == whole.copy(content), qPrintable(Memo()));
  }
}

// QTEST_MAIN supplies main, which runs every private slot with init before it and cleanup after
// it.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
