#include "settings/windows/MainForm.h"

#include <algorithm>
#include <utility>

#include "settings/windows/ControlId.h"
#include "settings/windows/WideText.h"

namespace settings {

namespace {

constexpr wchar_t kClassName[] = L"MIRSEL_ConfigForm";
// The reason the file could not be read, shown once the window is on the screen.
constexpr UINT kShowPendingError = WM_APP + 1;

// The window has a caption bar and a single fixed border, and no system menu: no icons in
// its caption, no close box. The form paints the button face under the group boxes, which draw
// only their frames, so it does not clip its children.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// Each memo text names the control it explains; over radio buttons and key panels, whose
// moves reach their group box in the Qt window, the memo keeps its text.
struct HoverHandler {
  std::string_view name;
  void (TMainForm::*handler)();
};
const HoverHandler kHoverHandlers[] = {
    {"MainForm", &TMainForm::FormMouseMove},
    {"InfoMessage", &TMainForm::FormMouseMove},
    {"D3DFormatGroup", &TMainForm::D3DFormatGroupMouseMove},
    {"MoveKeyGroup", &TMainForm::MoveKeyGroupMouseMove},
    {"FilterGroup", &TMainForm::FilterGroupMouseMove},
    {"ScreenGroup", &TMainForm::ScreenGroupMouseMove},
    {"SizeGroup", &TMainForm::SizeGroupMouseMove},
    {"DefaultButton", &TMainForm::DefaultButtonMouseMove},
    {"ResetButton", &TMainForm::ResetButtonMouseMove},
    {"OKButton", &TMainForm::OKButtonMouseMove},
    {"CancelButton", &TMainForm::CancelButtonMouseMove},
};
const HoverHandler kClickHandlers[] = {
    {"DefaultButton", &TMainForm::DefaultButtonClick},
    {"ResetButton", &TMainForm::ResetButtonClick},
    {"OKButton", &TMainForm::OKButtonClick},
    {"CancelButton", &TMainForm::CancelButtonClick},
};

// The memo's bevel is drawn by the form around the memo's place; the edit box lies inside it.
constexpr int kBevel = 2;
// A radio button's circle with the gap before its caption; the room a group box's frame leaves
// each side of its caption; a push button's edge.
constexpr int kRadioIndicator = 13 + 4;
constexpr int kGroupCaptionInset = 8;
constexpr int kButtonEdge = 4;

bool IsFontInstalled(const std::wstring& family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  if (family.size() >= LF_FACESIZE) return false;
  family.copy(wanted.lfFaceName, family.size());
  HDC screen = ::GetDC(nullptr);
  bool found = false;
  ::EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ::ReleaseDC(nullptr, screen);
  return found;
}

// The dialog's font where the system has it, else its metric twin IPA P Gothic where that is
// installed (Wine on Linux); without either, the Windows font is asked for by its name and the
// Shift-JIS character set, and Windows puts a Japanese font of its own in its place.
HFONT CreateDialogFont() {
  std::wstring family = Widen(FontFamilies().front());
  for (const std::string_view name : FontFamilies()) {
    if (IsFontInstalled(Widen(name))) {
      family = Widen(name);
      break;
    }
  }
  return ::CreateFontW(-kFontPixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

struct Measured {
  TEXTMETRICW metrics{};
  SIZE extent{};
};

Measured Measure(HFONT font, const std::wstring& text) {
  Measured measured;
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, font);
  ::GetTextMetricsW(screen, &measured.metrics);
  ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &measured.extent);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return measured;
}

// The font with another cell height (0: its own) and character width (0: its own shape).
HFONT Reshaped(HFONT font, LONG height, LONG width) {
  LOGFONTW shape{};
  ::GetObjectW(font, sizeof shape, &shape);
  if (height != 0) shape.lfHeight = height;
  shape.lfWidth = width;
  return ::CreateFontIndirectW(&shape);
}

void RegisterFormClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = proc;
  cls.hInstance = instance;
  cls.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kClassName;
  ::RegisterClassExW(&cls);
}

// Windows walks Tab and the arrow keys through the controls in the order they were made:
// first those the Tab key reaches, in the dialog's tab order, then the memo and key panels,
// and the group boxes last, so that they lie beneath their radio buttons.
std::vector<const TControlDef*> CreationOrder() {
  std::vector<const TControlDef*> order;
  for (const std::string_view name : TabOrder()) order.push_back(FindControl(name));
  for (const TControlKind kind : {TControlKind::Memo, TControlKind::Panel, TControlKind::Group}) {
    for (const TControlDef& control : Controls()) {
      if (control.kind == kind) order.push_back(&control);
    }
  }
  return order;
}

struct WindowKind {
  const wchar_t* cls;
  DWORD style;
};

// The first radio button of each setting and the first push button start a group of their
// own for the arrow keys.
WindowKind KindOf(const TControlDef& control) {
  const DWORD group = control.name.back() == '0' ? WS_GROUP : 0;
  switch (control.kind) {
    case TControlKind::Group:
      return {L"BUTTON", BS_GROUPBOX | WS_GROUP};
    case TControlKind::Radio:
      return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP | group};
    case TControlKind::Panel:
      return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY | WS_GROUP};
    case TControlKind::Button: {
      const bool first = control.name == "CancelButton" || control.name == "DefaultButton";
      const DWORD starts = first ? WS_GROUP : 0;
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | starts};
    }
    case TControlKind::Memo:
      return {L"EDIT", ES_MULTILINE | ES_READONLY | WS_GROUP};
  }
  return {L"STATIC", 0};
}

}  // namespace

TMainForm::TMainForm(std::filesystem::path iniPath, HINSTANCE instance)
    : model_(std::move(iniPath)), instance_(instance), font_(CreateDialogFont()) {
  RegisterFormClass(instance_, &TMainForm::WindowProc);
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  ::CreateWindowExW(kFormExStyle, kClassName, Widen(kTitle).c_str(), kFormStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                    nullptr, instance_, this);
  BuildControls();
  FormCreate();
}

TMainForm::~TMainForm() {
  if (hwnd_) ::DestroyWindow(hwnd_);
}

void TMainForm::Show(int showCommand) {
  ::ShowWindow(hwnd_, showCommand);
  ::UpdateWindow(hwnd_);
}

void TMainForm::BuildControls() {
  controls_.assign(Controls().size(), nullptr);
  HWND focus = nullptr;
  for (const TControlDef* control : CreationOrder()) {
    HWND hwnd = CreateControl(*control);
    controls_[static_cast<size_t>(control - Controls().data())] = hwnd;
    if (!focus) focus = hwnd;
  }
  ::SetFocus(focus);
}

HWND TMainForm::CreateControl(const TControlDef& control) {
  const WindowKind kind = KindOf(control);
  TRect rect = FormRect(control);
  if (control.kind == TControlKind::Memo) {
    rect = {rect.left + kBevel, rect.top + kBevel, rect.width - 2 * kBevel,
            rect.height - 2 * kBevel};
  }
  std::wstring caption = Widen(control.caption);
  if (control.kind == TControlKind::Memo) caption = Widen(HoverText(control.name, "\r\n"));
  HWND hwnd = ::CreateWindowExW(
      0, kind.cls, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style, rect.left,
      rect.top, rect.width, rect.height, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.name))), instance_, nullptr);
  ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control)), FALSE);
  if (control.kind == TControlKind::Memo) {
    ::SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
    shownInfo_ = HoverText(control.name, "\r\n");
  }
  return hwnd;
}

HFONT TMainForm::FontFor(const TControlDef& control) {
  if (control.kind == TControlKind::Memo) return MemoFont(control.height - 2 * kBevel);
  // Room for the caption beside a radio button's circle, inside a group box's frame or a
  // button's edges.
  int room = 0;
  if (control.kind == TControlKind::Radio) room = control.width - kRadioIndicator;
  if (control.kind == TControlKind::Group) room = control.width - 2 * kGroupCaptionInset;
  if (control.kind == TControlKind::Button) room = control.width - 2 * kButtonEdge;
  const std::wstring caption = Widen(control.caption);
  if (room <= 0 || caption.empty()) return font_.get();
  const Measured measured = Measure(font_.get(), caption);
  if (measured.extent.cx <= room) return font_.get();
  // The font Windows put in the place of the dialog's own may draw a caption wider than the
  // dialog was laid out for; that caption is narrowed rather than cut off.
  const LONG width = std::max(1L, measured.metrics.tmAveCharWidth * room / measured.extent.cx);
  fittedFonts_.emplace_back(Reshaped(font_.get(), 0, width));
  return fittedFonts_.back().get();
}

HFONT TMainForm::MemoFont(int height) {
  if (Measure(font_.get(), L"").metrics.tmHeight * kInfoLines <= height) return font_.get();
  // The dialog's font spaces its lines 12 pixels apart; a font put in its place that spaces
  // them wider would cut the third line of an explanation off. Its lines are 12 pixels high
  // instead, glyphs and gaps together.
  fittedFonts_.emplace_back(Reshaped(font_.get(), height / kInfoLines, 0));
  return fittedFonts_.back().get();
}

LRESULT CALLBACK TMainForm::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TMainForm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY && form) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    form->hwnd_ = nullptr;
    form = nullptr;
  }
  return form ? form->HandleMessage(message, wParam, lParam)
              : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEMOVE:
      // The free area, and the group boxes, which let the mouse through to the form.
      OnMouseOver(hwnd_);
      return 0;
    case WM_SETCURSOR:
      // Every control asks the form about the cursor as the mouse moves over it.
      if (reinterpret_cast<HWND>(wParam) != hwnd_ && HIWORD(lParam) == WM_MOUSEMOVE) {
        OnMouseOver(reinterpret_cast<HWND>(wParam));
      }
      break;
    case WM_DRAWITEM:
      DrawKeyPanel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return 0;
    case kShowPendingError:
      if (!pendingError_.empty()) ShowError(std::exchange(pendingError_, {}));
      return 0;
    case WM_CLOSE:
      // No close box; Alt+F4 discards the choices as 設定中止 does.
      CancelButtonClick();
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void TMainForm::OnCommand(int id, int code) {
  if (code != BN_CLICKED || id < kFirstControlId) return;  // STN_CLICKED is BN_CLICKED
  const auto index = static_cast<size_t>(id - kFirstControlId);
  if (index >= Controls().size()) return;
  const TControlDef& control = Controls()[index];
  switch (control.kind) {
    case TControlKind::Radio:
      model_.Check(control.name);
      ShowChoices();
      break;
    case TControlKind::Panel:
      MoveKeyClick(control.name);
      break;
    case TControlKind::Button:
      for (const HoverHandler& click : kClickHandlers) {
        if (click.name == control.name) (this->*click.handler)();
      }
      break;
    default:
      break;
  }
}

void TMainForm::OnMouseOver(HWND over) {
  std::string_view name = NameOf(over);
  if (over == hwnd_) {
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(hwnd_, &at);
    name = HoverTargetAt(at.x, at.y);
  }
  for (const HoverHandler& hover : kHoverHandlers) {
    if (hover.name == name) (this->*hover.handler)();
  }
}

void TMainForm::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd_, &paint);
  const TRect memo = FormRect(*FindControl("InfoMessage"));
  RECT bevel{memo.left, memo.top, memo.left + memo.width, memo.top + memo.height};
  ::DrawEdge(dc, &bevel, EDGE_ETCHED, BF_RECT);
  ::EndPaint(hwnd_, &paint);
}

// A key of the small keyboard pictures: a raised panel with its letter in the middle.
void TMainForm::DrawKeyPanel(const DRAWITEMSTRUCT& item) {
  RECT rect = item.rcItem;
  ::FillRect(item.hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(item.hDC, &rect, BDR_RAISEDINNER, BF_RECT);
  const std::wstring caption = Widen(Controls()[item.CtlID - kFirstControlId].caption);
  HGDIOBJ old = ::SelectObject(item.hDC, font_.get());
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, ::GetSysColor(COLOR_BTNTEXT));
  ::DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(item.hDC, old);
}

void TMainForm::FormCreate() {
  LoadSettings();
}

void TMainForm::MoveKeyClick(std::string_view panelName) {
  if (model_.MoveKeyClick(panelName)) ShowChoices();
}

void TMainForm::FormMouseMove() {
  ShowInfo("MainForm");
}
void TMainForm::D3DFormatGroupMouseMove() {
  ShowInfo("D3DFormatGroup");
}
void TMainForm::MoveKeyGroupMouseMove() {
  ShowInfo("MoveKeyGroup");
}
void TMainForm::FilterGroupMouseMove() {
  ShowInfo("FilterGroup");
}
void TMainForm::ScreenGroupMouseMove() {
  ShowInfo("ScreenGroup");
}
void TMainForm::SizeGroupMouseMove() {
  ShowInfo("SizeGroup");
}
void TMainForm::DefaultButtonMouseMove() {
  ShowInfo("DefaultButton");
}
void TMainForm::ResetButtonMouseMove() {
  ShowInfo("ResetButton");
}
void TMainForm::OKButtonMouseMove() {
  ShowInfo("OKButton");
}
void TMainForm::CancelButtonMouseMove() {
  ShowInfo("CancelButton");
}

void TMainForm::DefaultButtonClick() {
  SetDefaults();
}

void TMainForm::ResetButtonClick() {
  LoadSettings();
}

void TMainForm::OKButtonClick() {
  // A failed save keeps the window open with the player's choices.
  if (SaveSettings()) ::DestroyWindow(hwnd_);
}

void TMainForm::CancelButtonClick() {
  ::DestroyWindow(hwnd_);
}

void TMainForm::LoadSettings() {
  const std::string error = model_.LoadSettings();
  ShowChoices();
  // An unreadable file is reported; every setting then shows its default.
  if (!error.empty()) {
    pendingError_ = error;
    ::PostMessageW(hwnd_, kShowPendingError, 0, 0);
  }
}

bool TMainForm::SaveSettings() {
  std::string error;
  if (model_.SaveSettings(error)) return true;
  ShowError(error);
  return false;
}

void TMainForm::SetDefaults() {
  model_.SetDefaults();
  ShowChoices();
}

void TMainForm::ShowChoices() {
  for (const TControlDef& control : Controls()) {
    if (control.kind != TControlKind::Radio) continue;
    const WPARAM state = model_.IsChecked(control.name) ? BST_CHECKED : BST_UNCHECKED;
    ::SendMessageW(Control(control.name), BM_SETCHECK, state, 0);
  }
}

void TMainForm::ShowInfo(std::string_view name) {
  std::string text = HoverText(name, "\r\n");
  if (text == shownInfo_) return;
  ::SetWindowTextW(Control("InfoMessage"), Widen(text).c_str());
  shownInfo_ = std::move(text);
}

void TMainForm::ShowError(const std::string& text) {
  ::MessageBoxW(hwnd_, Widen(text).c_str(), Widen(kTitle).c_str(), MB_OK | MB_ICONERROR);
}

HWND TMainForm::Control(std::string_view name) const {
  const int id = ControlId(name);
  return id ? controls_[static_cast<size_t>(id - kFirstControlId)] : nullptr;
}

std::string_view TMainForm::NameOf(HWND control) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == control) return Controls()[i].name;
  }
  return {};
}

}  // namespace settings
