#include "settings/MainForm.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <initializer_list>
#include <string>

#include "config/IniFile.h"
#include "settings/DialogStyle.h"
#include "settings/KeyPanel.h"

namespace settings {

namespace {

constexpr const char* kSection = "Config";

enum class Kind { Group, Radio, Panel, Button };

struct ControlDef {
  Kind kind;
  const char* name;
  const char* parent;  // nullptr: the form
  int left, top, width, height;
  const char* caption;
};

// Every control at its place; radio buttons and key panels lie in their group box.
const ControlDef kControls[] = {
    {Kind::Group, "D3DFormatGroup", nullptr, 8, 0, 97, 113, "D3DFORMAT"},
    {Kind::Radio, "D3DFormatButton0", "D3DFormatGroup", 8, 16, 81, 17, "A8R8G8B8"},
    {Kind::Radio, "D3DFormatButton1", "D3DFormatGroup", 8, 40, 81, 17, "A4R4G4B4"},
    {Kind::Radio, "D3DFormatButton2", "D3DFormatGroup", 8, 64, 81, 17, "R8G8B8"},
    {Kind::Radio, "D3DFormatButton3", "D3DFormatGroup", 8, 88, 81, 17, "R5G6B5"},
    {Kind::Group, "MoveKeyGroup", nullptr, 112, 0, 257, 89, "移動キー"},
    {Kind::Radio, "MoveKeyButton0", "MoveKeyGroup", 8, 40, 17, 17, ""},
    {Kind::Radio, "MoveKeyButton1", "MoveKeyGroup", 88, 40, 17, 17, ""},
    {Kind::Radio, "MoveKeyButton2", "MoveKeyGroup", 168, 40, 17, 17, ""},
    {Kind::Panel, "MoveKey00", "MoveKeyGroup", 40, 24, 17, 17, "W"},
    {Kind::Panel, "MoveKey01", "MoveKeyGroup", 40, 56, 17, 17, "X"},
    {Kind::Panel, "MoveKey02", "MoveKeyGroup", 24, 40, 17, 17, "A"},
    {Kind::Panel, "MoveKey03", "MoveKeyGroup", 56, 40, 17, 17, "D"},
    {Kind::Panel, "MoveKey10", "MoveKeyGroup", 120, 24, 17, 17, "W"},
    {Kind::Panel, "MoveKey11", "MoveKeyGroup", 120, 40, 17, 17, "S"},
    {Kind::Panel, "MoveKey12", "MoveKeyGroup", 104, 40, 17, 17, "A"},
    {Kind::Panel, "MoveKey13", "MoveKeyGroup", 136, 40, 17, 17, "D"},
    {Kind::Panel, "MoveKey20", "MoveKeyGroup", 208, 32, 17, 17, "D"},
    {Kind::Panel, "MoveKey21", "MoveKeyGroup", 200, 48, 17, 17, "X"},
    {Kind::Panel, "MoveKey22", "MoveKeyGroup", 184, 48, 17, 17, "Z"},
    {Kind::Panel, "MoveKey23", "MoveKeyGroup", 216, 48, 17, 17, "C"},
    {Kind::Group, "FilterGroup", nullptr, 8, 120, 137, 41, "バイリニアフィルタリング"},
    {Kind::Radio, "FilterButton0", "FilterGroup", 16, 16, 49, 17, "有効"},
    {Kind::Radio, "FilterButton1", "FilterGroup", 72, 16, 49, 17, "無効"},
    {Kind::Group, "ScreenGroup", nullptr, 152, 96, 121, 65, "スクリーンモード"},
    {Kind::Radio, "ScreenButton0", "ScreenGroup", 8, 16, 105, 17, "ウィンドウモード"},
    {Kind::Radio, "ScreenButton1", "ScreenGroup", 8, 40, 105, 17, "全画面モード"},
    {Kind::Group, "SizeGroup", nullptr, 280, 96, 89, 65, "画面解像度"},
    {Kind::Radio, "SizeButton0", "SizeGroup", 8, 16, 65, 17, "640x480"},
    {Kind::Radio, "SizeButton1", "SizeGroup", 8, 40, 65, 17, "1280x960"},
    {Kind::Button, "DefaultButton", nullptr, 8, 168, 73, 33, "初期設定"},
    {Kind::Button, "ResetButton", nullptr, 80, 168, 81, 33, "直前の設定"},
    {Kind::Button, "OKButton", nullptr, 168, 168, 129, 33, "設定完了"},
    {Kind::Button, "CancelButton", nullptr, 296, 168, 73, 33, "設定中止"},
};

// Tab moves through the groups and buttons in this order; key panels and the memo take none.
const char* const kTabOrder[] = {
    "CancelButton",  "D3DFormatButton0", "D3DFormatButton1", "D3DFormatButton2", "D3DFormatButton3",
    "FilterButton0", "FilterButton1",    "MoveKeyButton0",   "MoveKeyButton1",   "MoveKeyButton2",
    "ScreenButton0", "ScreenButton1",    "SizeButton0",      "SizeButton1",      "DefaultButton",
    "ResetButton",   "OKButton",
};

// The settings with radio buttons: "D3DFormatButton2" checked means D3DFormat=2.
struct Choice {
  const char* key;
  const char* buttonStem;
  int count;
};
const Choice kChoices[] = {
    {"D3DFormat", "D3DFormatButton", 4},
    {"MoveKey", "MoveKeyButton", 3},
    {"Filter", "FilterButton", 2},
    {"FullScreen", "ScreenButton", 2},
};

QString ButtonName(const char* stem, int value) {
  return QString::fromLatin1(stem) + QString::number(value);
}

QString Lines(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromUtf8(line);
  return list.join(QLatin1Char('\n'));
}

const QString& FreeAreaText() {
  static const QString text =
      Lines({"項目にマウスカーソルを合わせると", "ここに説明が表示されます。"});
  return text;
}

}  // namespace

TMainForm::TMainForm(std::filesystem::path iniPath, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      iniPath_(std::move(iniPath)),
      style_(std::make_unique<TDialogStyle>()) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(kTitle);
  setFixedSize(376, 248);
  setFont(DialogFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setMouseTracking(true);
  BuildControls();
  BuildInfoMessage();
  SetTabOrder();
  ConnectHandlers();
  FormCreate();
}

TMainForm::~TMainForm() {
  // The radio buttons are drawn with style_: they go first.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QFont TMainForm::DialogFont() {
  QFont font;
  // The first is the Windows font the dialog was laid out with; IPA P Gothic has its metrics.
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                    QStringLiteral("IPAGothic")});
  font.setPixelSize(12);
  return font;
}

void TMainForm::BuildControls() {
  for (const ControlDef& def : kControls) {
    QWidget* parent = def.parent ? findChild<QWidget*>(QString::fromLatin1(def.parent)) : this;
    const QString caption = QString::fromUtf8(def.caption);
    QWidget* w = nullptr;
    switch (def.kind) {
      case Kind::Group:
        w = new QGroupBox(caption, parent);
        break;
      case Kind::Radio:
        w = new QRadioButton(caption, parent);
        w->setStyle(style_.get());
        break;
      case Kind::Panel:
        w = new TKeyPanel(caption, parent);
        break;
      case Kind::Button:
        w = new QPushButton(caption, parent);
        break;
    }
    w->setObjectName(QString::fromLatin1(def.name));
    w->setGeometry(def.left, def.top, def.width, def.height);
    if (def.kind == Kind::Radio) FitCaption(static_cast<QRadioButton*>(w));
  }
}

void TMainForm::FitCaption(QRadioButton* button) {
  // IPA P Gothic draws digits wider than the Windows font did; a caption that would be cut
  // off at the button's design width is narrowed instead.
  const int room = button->width() - style_->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
                   style_->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  QFont font = button->font();
  for (int stretch = 100; stretch >= 50; stretch -= 2) {
    font.setStretch(stretch);
    if (QFontMetrics(font).horizontalAdvance(button->text()) <= room) break;
  }
  if (font.stretch() != 100) button->setFont(font);
}

void TMainForm::BuildInfoMessage() {
  infoMessage_ = new QTextEdit(this);
  infoMessage_->setObjectName(QStringLiteral("InfoMessage"));
  infoMessage_->setGeometry(0, 206, 376, 42);
  infoMessage_->setReadOnly(true);
  infoMessage_->setAcceptRichText(false);
  infoMessage_->setUndoRedoEnabled(false);
  infoMessage_->setFocusPolicy(Qt::ClickFocus);
  infoMessage_->setFrameStyle(QFrame::Box | QFrame::Sunken);
  infoMessage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoMessage_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoMessage_->document()->setDocumentMargin(1);
  QPalette palette = infoMessage_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  infoMessage_->setPalette(palette);
  ShowInfo(FreeAreaText());
}

void TMainForm::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const char* name : kTabOrder) {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
  findChild<QWidget*>(QStringLiteral("CancelButton"))->setFocus();
}

void TMainForm::Watch(const char* name, Handler onMouseMove) {
  QObject* control = name ? findChild<QObject*>(QString::fromLatin1(name)) : infoMessage_;
  control->installEventFilter(this);
  static_cast<QWidget*>(control)->setMouseTracking(true);
  mouseMoveHandlers_.emplace_back(control, onMouseMove);
}

void TMainForm::ConnectHandlers() {
  // The memo shows the free area's text; its moves arrive at its viewport.
  Watch(nullptr, &TMainForm::FormMouseMove);
  infoMessage_->viewport()->setMouseTracking(true);
  infoMessage_->viewport()->installEventFilter(this);
  mouseMoveHandlers_.emplace_back(infoMessage_->viewport(), &TMainForm::FormMouseMove);
  Watch("D3DFormatGroup", &TMainForm::D3DFormatGroupMouseMove);
  Watch("MoveKeyGroup", &TMainForm::MoveKeyGroupMouseMove);
  Watch("FilterGroup", &TMainForm::FilterGroupMouseMove);
  Watch("ScreenGroup", &TMainForm::ScreenGroupMouseMove);
  Watch("SizeGroup", &TMainForm::SizeGroupMouseMove);
  Watch("DefaultButton", &TMainForm::DefaultButtonMouseMove);
  Watch("ResetButton", &TMainForm::ResetButtonMouseMove);
  Watch("OKButton", &TMainForm::OKButtonMouseMove);
  Watch("CancelButton", &TMainForm::CancelButtonMouseMove);

  const std::pair<const char*, Handler> clicks[] = {
      {"DefaultButton", &TMainForm::DefaultButtonClick},
      {"ResetButton", &TMainForm::ResetButtonClick},
      {"OKButton", &TMainForm::OKButtonClick},
      {"CancelButton", &TMainForm::CancelButtonClick},
  };
  for (const auto& [name, handler] : clicks) {
    auto* button = findChild<QPushButton*>(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, handler);
  }
  for (TKeyPanel* panel : findChildren<TKeyPanel*>()) {
    connect(panel, &TKeyPanel::clicked, this, [this, panel] { MoveKeyClick(panel); });
  }
}

void TMainForm::FormCreate() {
  LoadSettings();
}

void TMainForm::mouseMoveEvent(QMouseEvent* event) {
  // Moves that a control passed on to the form are not over the free area.
  if (childAt(event->position().toPoint()) == nullptr) FormMouseMove();
  QWidget::mouseMoveEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    // Radio buttons pass their moves on to the group box; over them the memo stays as it is.
    const auto* move = static_cast<QMouseEvent*>(event);
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->childAt(move->position().toPoint()) != nullptr) {
      return QWidget::eventFilter(watched, event);
    }
    for (const auto& [control, handler] : mouseMoveHandlers_) {
      if (control == watched) (this->*handler)();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::ShowInfo(const QString& text) {
  if (infoMessage_->toPlainText() == text) return;
  infoMessage_->setPlainText(text);
  // The memo holds three lines of the 12-pixel font, spaced 12 pixels apart as the Windows font
  // spaced them. IPA P Gothic asks for 13, which cut the bottom off the third line.
  QTextBlockFormat spacing;
  spacing.setLineHeight(infoMessage_->font().pixelSize(), QTextBlockFormat::FixedHeight);
  QTextCursor all(infoMessage_->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(spacing);
}

void TMainForm::FormMouseMove() {
  ShowInfo(FreeAreaText());
}

void TMainForm::D3DFormatGroupMouseMove() {
  ShowInfo(Lines({"○D3DFORMAT", "画像フォーマットの設定です。",
                  "起動してもすぐに終了してしまう場合、ここを変えると解決するかも？"}));
}

void TMainForm::MoveKeyGroupMouseMove() {
  ShowInfo(Lines({"○移動キー", "自機の移動に使うキーを設定します。",
                  "なお、この設定に関係無くカーソルキーでも移動可能です。"}));
}

void TMainForm::FilterGroupMouseMove() {
  ShowInfo(
      Lines({"○バイリニアフィルタリング", "画像の拡縮・回転描画の際に輪郭を滑らかにするかどうか。",
             "無効にすると画質低下と引き替えに動作が高速になります。"}));
}

void TMainForm::ScreenGroupMouseMove() {
  ShowInfo(Lines({"○スクリーンモード", "ゲーム画面を画面全体で表示するかどうか。",
                  "全画面は迫力がありますが、上手く表示できない場合があります。"}));
}

void TMainForm::SizeGroupMouseMove() {
  ShowInfo(Lines({"○画面解像度", "ウィンドウモード表示のときのウィンドウサイズです。",
                  "もしリストにない解像度にしたい場合はmirsel.iniを直接編集どぞ。"}));
}

void TMainForm::DefaultButtonMouseMove() {
  ShowInfo(Lines({"○初期設定", "出荷時（笑）の設定に戻します。"}));
}

void TMainForm::ResetButtonMouseMove() {
  ShowInfo(Lines({"○直前の設定", "この動作設定ウィンドウを起動する前の状態に戻します。"}));
}

void TMainForm::OKButtonMouseMove() {
  ShowInfo(Lines({"○設定完了", "上記の設定を保存し、このウィンドウを閉じます。"}));
}

void TMainForm::CancelButtonMouseMove() {
  ShowInfo(Lines({"○設定中止", "上記の設定を保存せず、このウィンドウを閉じます。"}));
}

void TMainForm::MoveKeyClick(QObject* sender) {
  // The panel's name ends in its set digit and its key number: MoveKey12 is set 1.
  const QString name = sender->objectName();
  if (name.size() < 2) return;
  Check(QStringLiteral("MoveKeyButton") + name.at(name.size() - 2));
}

void TMainForm::DefaultButtonClick() {
  SetDefaults();
}

void TMainForm::ResetButtonClick() {
  LoadSettings();
}

void TMainForm::OKButtonClick() {
  // A failed save keeps the window open with the player's choices.
  if (SaveSettings()) close();
}

void TMainForm::CancelButtonClick() {
  close();
}

void TMainForm::Check(const QString& buttonName) {
  if (auto* button = findChild<QRadioButton*>(buttonName)) button->setChecked(true);
}

bool TMainForm::IsChecked(const QString& buttonName) const {
  const auto* button = findChild<QRadioButton*>(buttonName);
  return button && button->isChecked();
}

void TMainForm::LoadSettings() {
  const config::TIniFile ini(iniPath_);
  // An unreadable file is reported; every setting then shows its default.
  if (!ini.LoadError().empty()) ShowError(QString::fromStdString(ini.LoadError()));
  for (const Choice& choice : kChoices) {
    const int32_t value = ini.ReadInteger(kSection, choice.key, 0);
    Check(ButtonName(choice.buttonStem, (value < 0 || value >= choice.count) ? 0 : value));
  }
  const bool large = ini.ReadInteger(kSection, "WindowSizeX", 0) == 1280 &&
                     ini.ReadInteger(kSection, "WindowSizeY", 0) == 960;
  Check(large ? QStringLiteral("SizeButton1") : QStringLiteral("SizeButton0"));
}

bool TMainForm::SaveSettings() {
  config::TIniFile ini(iniPath_);
  for (const Choice& choice : kChoices) {
    for (int n = 0; n < choice.count; ++n) {
      if (IsChecked(ButtonName(choice.buttonStem, n))) ini.WriteInteger(kSection, choice.key, n);
    }
  }
  const bool large = IsChecked(QStringLiteral("SizeButton1"));
  ini.WriteInteger(kSection, "WindowSizeX", large ? 1280 : 640);
  ini.WriteInteger(kSection, "WindowSizeY", large ? 960 : 480);
  std::string error;
  if (ini.UpdateFile(error)) return true;
  ShowError(QString::fromStdString(error));
  return false;
}

void TMainForm::SetDefaults() {
  Check(QStringLiteral("D3DFormatButton0"));
  Check(QStringLiteral("MoveKeyButton0"));
  Check(QStringLiteral("FilterButton0"));
  Check(QStringLiteral("ScreenButton0"));
  Check(QStringLiteral("SizeButton0"));
}

void TMainForm::ShowError(const QString& text) {
  // Window-modal without a nested event loop; the choices stay in the window behind it.
  auto* box = new QMessageBox(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("ErrorMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace settings
