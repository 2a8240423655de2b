// Works the running Windows MIRSEL_Config from outside, as a player would, by window messages:
// finds the dialog by its caption, checks its frame, layout, texts and tab order, hovers,
// clicks, and takes its picture. Each argument is one step; the first failing step closes the
// dialog without saving and ends the driver with status 1, saying why on stderr.
//
//   wait              the dialog is open: caption, 376 x 248 client, no system menu or sizing
//   layout            every control at its place, with its caption
//   tab-order         Tab walks the controls in the dialog's order from 設定中止
//   hover:NAME        the mouse over NAME's free part shows its explanation in the memo, whole
//   stay:NAME         from a button onto radio button or key panel NAME, the memo stays
//   click:NAME        a radio button, push button or key panel is clicked
//   checked:NAME      NAME is the checked radio button of its group
//   shot:FILE         the window with its frame, as a PNG
//   gone              the dialog has closed
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "settings/model/SettingsModel.h"
#include "settings/windows/ControlId.h"
#include "settings/windows/WideText.h"

namespace {

using settings::Controls;
using settings::FindControl;
using settings::TControlDef;
using settings::TControlKind;

struct Failure {
  std::string what;
};

void Require(bool ok, const std::string& what) {
  if (!ok) throw Failure{what};
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

HWND FindDialog(int timeoutMs) {
  const std::wstring title = settings::Widen(settings::kTitle);
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    HWND hwnd = ::FindWindowW(nullptr, title.c_str());
    if (hwnd && ::IsWindowVisible(hwnd)) return hwnd;
    Pause(100);
  }
  return nullptr;
}

const TControlDef& Def(std::string_view name) {
  const TControlDef* control = FindControl(name);
  Require(control != nullptr, "no control " + std::string(name));
  return *control;
}

HWND Control(HWND form, std::string_view name) {
  HWND hwnd = ::GetDlgItem(form, settings::ControlId(Def(name).name));
  Require(hwnd != nullptr, "no window for " + std::string(name));
  return hwnd;
}

// Asked of the control itself: the system keeps no copy of an edit box's text.
std::string TextOf(HWND hwnd) {
  std::wstring text(static_cast<size_t>(::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  const LRESULT length =
      ::SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return settings::Narrow(text);
}

// The control's place in the form's client area.
settings::TRect PlaceOf(HWND form, HWND control) {
  RECT rect;
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Wait(HWND form) {
  RECT client;
  ::GetClientRect(form, &client);
  Require(client.right == settings::kClientWidth && client.bottom == settings::kClientHeight,
          "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(form, GWL_STYLE));
  Require((style & WS_CAPTION) == WS_CAPTION, "no caption bar");
  Require(!(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)),
          "system menu, sizing border or boxes");
}

void Layout(HWND form) {
  for (const TControlDef& control : Controls()) {
    const std::string name(control.name);
    HWND hwnd = Control(form, name);
    const settings::TRect want = settings::FormRect(control);
    const settings::TRect got = PlaceOf(form, hwnd);
    if (control.kind == TControlKind::Memo) {
      // The memo's edit box lies inside the bevel the form draws at the memo's place.
      Require(got.left > want.left && got.top > want.top &&
                  got.left + got.width < want.left + want.width &&
                  got.top + got.height < want.top + want.height,
              name + " outside its place");
    } else {
      Require(got == want, name + " at " + std::to_string(got.left) + "," +
                               std::to_string(got.top) + " " + std::to_string(got.width) + "x" +
                               std::to_string(got.height));
    }
    const std::string caption = control.kind == TControlKind::Memo
                                    ? settings::HoverText(name, "\r\n")
                                    : std::string(control.caption);
    Require(TextOf(hwnd) == caption, name + " reads \"" + TextOf(hwnd) + "\"");
  }
}

// Tab goes from group to group, as Windows does in every dialog (the arrow keys move within a
// group of radio buttons): the dialog's tab order with each group's radio buttons as one stop.
std::vector<std::string_view> TabStops(const std::vector<std::string_view>& names) {
  std::vector<std::string_view> stops;
  for (const std::string_view name : names) {
    const TControlDef& def = Def(name);
    const std::string_view stop = def.kind == TControlKind::Radio ? def.parent : def.name;
    if (stops.empty() || stops.back() != stop) stops.push_back(stop);
  }
  return stops;
}

void TabOrder(HWND form) {
  const auto order = settings::TabOrder();
  std::vector<std::string_view> walked;
  HWND first = Control(form, order.front());
  HWND at = first;
  do {
    walked.push_back(
        settings::Controls()[static_cast<size_t>(::GetDlgCtrlID(at) - settings::kFirstControlId)]
            .name);
    at = ::GetNextDlgTabItem(form, at, FALSE);
    Require(at != nullptr && walked.size() <= order.size(), "Tab walks off the dialog");
  } while (at != first);
  std::string seen;
  for (const std::string_view name : walked) seen.append(" ").append(name);
  Require(TabStops(walked) == TabStops({order.begin(), order.end()}), "Tab walks" + seen);
}

// The points the mouse goes to: a free part of each group box, a button's middle.
POINT HoverPoint(std::string_view name) {
  if (name == "MainForm") return {3, 190};
  const settings::TRect rect = settings::FormRect(Def(name));
  if (Def(name).kind == TControlKind::Group) {
    return {rect.left + rect.width - 4, rect.top + rect.height - 5};
  }
  return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

void MoveMouse(HWND form, POINT at) {
  ::ClientToScreen(form, &at);
  ::SetCursorPos(at.x, at.y);
}

// The memo's last line lies whole inside the memo, spaced as the lines before it.
void RequireWholeLines(HWND memo) {
  const auto lines = static_cast<int>(::SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  if (lines < 2) return;
  const auto top = [memo](int line) {
    const LRESULT first = ::SendMessageW(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    return static_cast<int>(HIWORD(::SendMessageW(memo, EM_POSFROMCHAR, first, 0)));
  };
  const int bottom = 2 * top(lines - 1) - top(lines - 2);
  RECT client;
  ::GetClientRect(memo, &client);
  Require(bottom <= client.bottom, "the memo's line " + std::to_string(lines) + " ends at " +
                                       std::to_string(bottom) + ", below its " +
                                       std::to_string(client.bottom) + " pixels");
}

void Hover(HWND form, std::string_view name) {
  // From another control first, so that the memo is seen to change.
  MoveMouse(form, HoverPoint(name == "OKButton" ? "CancelButton" : "OKButton"));
  Pause(300);
  MoveMouse(form, HoverPoint(name));
  const std::string want = settings::HoverText(name, "\r\n");
  HWND memo = Control(form, "InfoMessage");
  for (int i = 0; i < 30 && TextOf(memo) != want; ++i) Pause(100);
  Require(TextOf(memo) == want,
          "over " + std::string(name) + " the memo reads \"" + TextOf(memo) + "\"");
  RequireWholeLines(memo);
}

// Straight from a button onto a radio button or key panel, over the group box that lies under
// it: the memo keeps the button's explanation, as it keeps a group's.
void Stay(HWND form, std::string_view name) {
  const std::string_view from = "OKButton";
  Hover(form, from);
  const settings::TRect rect = settings::FormRect(Def(name));
  MoveMouse(form, {rect.left + rect.width / 2, rect.top + rect.height / 2});
  Pause(500);
  const std::string text = TextOf(Control(form, "InfoMessage"));
  Require(text == settings::HoverText(from, "\r\n"),
          "over " + std::string(name) + " the memo reads \"" + text + "\"");
}

void Click(HWND form, std::string_view name) {
  HWND hwnd = Control(form, name);
  if (Def(name).kind == TControlKind::Panel) {
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
  } else {
    ::SendMessageW(hwnd, BM_CLICK, 0, 0);
  }
}

void Checked(HWND form, std::string_view name) {
  Require(::SendMessageW(Control(form, name), BM_GETCHECK, 0, 0) == BST_CHECKED,
          std::string(name) + " is not checked");
  const TControlDef& def = Def(name);
  for (const TControlDef& other : Controls()) {
    if (other.kind == TControlKind::Radio && other.parent == def.parent && other.name != name) {
      Require(::SendMessageW(Control(form, other.name), BM_GETCHECK, 0, 0) == BST_UNCHECKED,
              std::string(other.name) + " is checked as well");
    }
  }
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  PutBigEndian(png, Crc32(body));
}

// A PNG of RGB rows, its image data stored uncompressed: a picture for people to look at, made
// without a library.
std::string Png(int width, int height, const std::string& rows) {
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (const char c : rows) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t at = 0; at < rows.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, rows.size() - at);
    z += static_cast<char>(at + n >= rows.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(rows, at, n);
  }
  PutBigEndian(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", "");
  return png;
}

// The window with its frame as the screen shows it.
void Shot(HWND form, const std::wstring& file) {
  RECT rect;
  ::GetWindowRect(form, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::GdiFlush();
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows += '\0';  // no filter
    const auto* row = static_cast<const uint8_t*>(bits) + stride * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* bgr = row + 3 * x;
      rows += {static_cast<char>(bgr[2]), static_cast<char>(bgr[1]), static_cast<char>(bgr[0])};
    }
  }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  std::ofstream out(std::filesystem::path(file), std::ios::binary);
  out << Png(width, height, rows);
  Require(out.good(), "cannot write the picture");
}

void Gone() {
  for (int i = 0; i < 100; ++i) {
    if (!::FindWindowW(nullptr, settings::Widen(settings::kTitle).c_str())) return;
    Pause(100);
  }
  Require(false, "the dialog is still open");
}

void Step(HWND form, const std::string& step) {
  const size_t colon = step.find(':');
  const std::string verb = step.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
  if (verb == "wait") return Wait(form);
  if (verb == "layout") return Layout(form);
  if (verb == "tab-order") return TabOrder(form);
  if (verb == "hover") return Hover(form, arg);
  if (verb == "stay") return Stay(form, arg);
  if (verb == "click") return Click(form, arg);
  if (verb == "checked") return Checked(form, arg);
  if (verb == "shot") return Shot(form, settings::Widen(arg));
  if (verb == "gone") return Gone();
  Require(false, "unknown step " + step);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND form = FindDialog(60000);
  if (!form) {
    std::fprintf(stderr, "drive_MIRSEL_Config: no window titled %s\n", settings::kTitle.data());
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string step = settings::Narrow(argv[i]);
    try {
      Step(form, step);
    } catch (const Failure& failure) {
      std::fprintf(stderr, "drive_MIRSEL_Config: %s: %s\n", step.c_str(), failure.what.c_str());
      // Closed as 設定中止 closes it, so that nothing waits for the dialog.
      ::PostMessageW(form, WM_CLOSE, 0, 0);
      return 1;
    }
    std::printf("drive_MIRSEL_Config: %s ok\n", step.c_str());
    std::fflush(stdout);
  }
  return 0;
}
