/*
 * Builds the settings window from the control table and keeps it in step with TSettingsModel.
 * BuildControls makes the groups, radio buttons, key panels and push buttons, and BuildInfoMessage
 * makes the read-only memo. Then the tab order and the handlers are set up, and last the settings
 * are loaded and shown. Mouse moves over watched controls pass through eventFilter to per-control
 * handlers that put hover text in the memo. Clicks go to the model, whose choices ShowChoices
 * checks, and each radio button that becomes checked is reported back to the model.
 */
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
#include <string>

#include "config/IniFile.h"
#include "settings/DialogStyle.h"
#include "settings/KeyPanel.h"

namespace settings {

namespace {

// Table strings are UTF-8; the size is passed, so the view need not end in a null.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Hover text comes with "\n" between its lines.
QString Hover(std::string_view name) {
  return Text(HoverText(name, "\n"));
}

}  // namespace

QString Title() {
  return Text(kTitle);
}

// style_ is made in the initializer list because BuildControls hands it to the radio buttons.
// Controls must exist before the tab order and the handlers look them up by name. FormCreate runs
// last, once the toggled connections exist, so the buttons it checks are reported to the model as
// well.
TMainForm::TMainForm(std::filesystem::path iniPath, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      model_(std::move(iniPath)),
      style_(std::make_unique<TDialogStyle>()) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(Title());
  setFixedSize(kClientWidth, kClientHeight);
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

// Families are passed in table order and Qt uses the first one it finds. A pixel size rather than
// a point size keeps the layout's 12 pixels whatever the screen's DPI.
QFont TMainForm::DialogFont() {
  QFont font;
  QStringList families;
  for (const std::string_view family : FontFamilies()) families << Text(family);
  font.setFamilies(families);
  font.setPixelSize(kFontPixelHeight);
  return font;
}

void TMainForm::BuildControls() {
  for (const TControlDef& def : Controls()) {
    // A parent is found by name, so it must come before its children in Controls(); findChild
    // finds only widgets already made.
    QWidget* parent = def.parent.empty() ? this : findChild<QWidget*>(Text(def.parent));
    const QString caption = Text(def.caption);
    QWidget* w = nullptr;
    switch (def.kind) {
      case TControlKind::Group:
        w = new QGroupBox(caption, parent);
        break;
      case TControlKind::Radio:
        w = new QRadioButton(caption, parent);
        w->setStyle(style_.get());
        break;
      case TControlKind::Panel:
        w = new TKeyPanel(caption, parent);
        break;
      case TControlKind::Button:
        w = new QPushButton(caption, parent);
        break;
      case TControlKind::Memo:
        // The continue skips the naming and geometry below; BuildInfoMessage does both for the
        // memo.
        continue;  // BuildInfoMessage
    }
    w->setObjectName(Text(def.name));
    w->setGeometry(def.left, def.top, def.width, def.height);
    // Fitting comes after setGeometry, because FitCaption reads the button's width.
    if (def.kind == TControlKind::Radio) FitCaption(static_cast<QRadioButton*>(w));
  }
}

// Example: a 100-pixel button leaves 100 - 13 - 4 = 83 pixels for the caption. The stretch drops 2
// percent at a time and stops at the first fit; if none fits, it stays at 50.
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
  // The font is set only when it was narrowed, so other buttons keep taking the form's font.
  if (font.stretch() != 100) button->setFont(font);
}

void TMainForm::BuildInfoMessage() {
  // The result is dereferenced without a check, so the table must hold an "InfoMessage" entry.
  const TControlDef& def = *FindControl("InfoMessage");
  infoMessage_ = new QTextEdit(this);
  infoMessage_->setObjectName(Text(def.name));
  infoMessage_->setGeometry(def.left, def.top, def.width, def.height);
  infoMessage_->setReadOnly(true);
  infoMessage_->setAcceptRichText(false);
  infoMessage_->setUndoRedoEnabled(false);
  infoMessage_->setFocusPolicy(Qt::ClickFocus);
  infoMessage_->setFrameStyle(QFrame::Box | QFrame::Sunken);
  infoMessage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoMessage_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoMessage_->document()->setDocumentMargin(1);
  QPalette palette = infoMessage_->palette();
  // The memo's base is painted in the button colour, so it blends into the form's background.
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  infoMessage_->setPalette(palette);
  // The table's caption for the memo is its first text.
  ShowInfo(Text(def.caption));
}

void TMainForm::SetTabOrder() {
  QWidget* previous = nullptr;
  // Each named widget is chained after the previous one, and the first one gets no call. Cancel
  // then gets the first focus.
  for (const std::string_view name : TabOrder()) {
    QWidget* w = findChild<QWidget*>(Text(name));
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
  findChild<QWidget*>(QStringLiteral("CancelButton"))->setFocus();
}

void TMainForm::Watch(const char* name, Handler onMouseMove) {
  // A null name means the memo itself. The form filters the control's events, turns on tracking
  // and records the pair that eventFilter looks up.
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
  // The viewport is registered by hand, since Watch finds controls only by name or takes the memo.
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
    // The bool that clicked carries is dropped, because each handler takes no arguments.
    connect(button, &QPushButton::clicked, this, handler);
  }
  for (TKeyPanel* panel : findChildren<TKeyPanel*>()) {
    // The lambda passes its panel as the sender, so the model gets that panel's object name.
    connect(panel, &TKeyPanel::clicked, this, [this, panel] { MoveKeyClick(panel); });
  }
  // The model follows every radio button the player or the program checks.
  for (QRadioButton* radio : findChildren<QRadioButton*>()) {
    connect(radio, &QRadioButton::toggled, this, [this, radio](bool checked) {
      if (checked) model_.Check(radio->objectName().toStdString());
    });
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
    // A move over a child of the watched widget, such as a radio button inside a group box, is
    // passed on without changing the memo.
    if (widget->childAt(move->position().toPoint()) != nullptr) {
      return QWidget::eventFilter(watched, event);
    }
    // Runs the handler recorded for the watched object; each is registered once in
    // ConnectHandlers.
    for (const auto& [control, handler] : mouseMoveHandlers_) {
      if (control == watched) (this->*handler)();
    }
  }
  // The event is never consumed here; the base class decides.
  return QWidget::eventFilter(watched, event);
}

void TMainForm::ShowInfo(const QString& text) {
  // Identical text is skipped, so repeated moves over one control don't reset the memo and redo
  // its formatting.
  if (infoMessage_->toPlainText() == text) return;
  infoMessage_->setPlainText(text);
  // The memo holds three lines of the 12-pixel font, spaced 12 pixels apart as the Windows font
  // spaced them. IPA P Gothic asks for 13, which cut the bottom off the third line.
  QTextBlockFormat spacing;
  // The line height is fixed at the font's pixel size, 12, for every block.
  spacing.setLineHeight(infoMessage_->font().pixelSize(), QTextBlockFormat::FixedHeight);
  QTextCursor all(infoMessage_->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(spacing);
}

void TMainForm::FormMouseMove() {
  ShowInfo(Hover("MainForm"));
}

void TMainForm::D3DFormatGroupMouseMove() {
  ShowInfo(Hover("D3DFormatGroup"));
}

void TMainForm::MoveKeyGroupMouseMove() {
  ShowInfo(Hover("MoveKeyGroup"));
}

void TMainForm::FilterGroupMouseMove() {
  ShowInfo(Hover("FilterGroup"));
}

void TMainForm::ScreenGroupMouseMove() {
  ShowInfo(Hover("ScreenGroup"));
}

void TMainForm::SizeGroupMouseMove() {
  ShowInfo(Hover("SizeGroup"));
}

void TMainForm::DefaultButtonMouseMove() {
  ShowInfo(Hover("DefaultButton"));
}

void TMainForm::ResetButtonMouseMove() {
  ShowInfo(Hover("ResetButton"));
}

void TMainForm::OKButtonMouseMove() {
  ShowInfo(Hover("OKButton"));
}

void TMainForm::CancelButtonMouseMove() {
  ShowInfo(Hover("CancelButton"));
}

void TMainForm::MoveKeyClick(QObject* sender) {
  // The buttons are checked again only when the model answers true.
  if (model_.MoveKeyClick(sender->objectName().toStdString())) ShowChoices();
}

void TMainForm::DefaultButtonClick() {
  SetDefaults();
}

void TMainForm::ResetButtonClick() {
  // Reset reloads the file, dropping any choices that were not saved.
  LoadSettings();
}

void TMainForm::OKButtonClick() {
  // A failed save keeps the window open with the player's choices.
  if (SaveSettings()) close();
}

void TMainForm::CancelButtonClick() {
  // Cancel closes without saving anything.
  close();
}

void TMainForm::ShowChoices() {
  // Groups run from 0 up to the size of ChoiceGroups(); a name with no matching radio button is
  // skipped.
  for (size_t group = 0; group < ChoiceGroups().size(); ++group) {
    const QString name = Text(model_.CheckedButton(group));
    if (auto* button = findChild<QRadioButton*>(name)) button->setChecked(true);
  }
}

void TMainForm::LoadSettings() {
  const std::string error = model_.LoadSettings();
  // Choices are shown before the error, so the window behind the box already shows them.
  ShowChoices();
  // An unreadable file is reported; every setting then shows its default.
  if (!error.empty()) ShowError(QString::fromStdString(error));
}

bool TMainForm::SaveSettings() {
  std::string error;
  if (model_.SaveSettings(error)) return true;
  ShowError(QString::fromStdString(error));
  return false;
}

void TMainForm::SetDefaults() {
  model_.SetDefaults();
  ShowChoices();
}

void TMainForm::ShowError(const QString& text) {
  // Window-modal without a nested event loop; the choices stay in the window behind it.
  auto* box = new QMessageBox(QMessageBox::Critical, Title(), text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("ErrorMessage"));
  // The box is freed when it closes; its parent is the form.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace settings
