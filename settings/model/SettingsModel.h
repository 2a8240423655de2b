#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace settings {

// What MIRSEL_Config's dialog is, whatever draws it: its controls and their places, the
// explanations, and the five choices with how they are read from and saved to mirsel.ini. The
// Qt window (Linux) and the Win32 window (Windows) are two faces of this one model. Texts are
// UTF-8.

// The window's caption and the program's title.
inline constexpr std::string_view kTitle = "MIRSEL 動作設定";
inline constexpr int kClientWidth = 376;
inline constexpr int kClientHeight = 248;
// The dialog's font is 12 pixels high (the cell height of its characters).
inline constexpr int kFontPixelHeight = 12;

// The font the dialog was laid out with first; then the names under which a system may know it
// and, where it is missing (Linux), its metric twin IPA P Gothic.
std::span<const std::string_view> FontFamilies();

enum class TControlKind { Group, Radio, Panel, Button, Memo };

struct TControlDef {
  TControlKind kind;
  std::string_view name;
  std::string_view parent;       // empty: the form
  int left, top, width, height;  // in the parent
  std::string_view caption;      // the memo's: its lines, separated by '\n'
};

// Every control, group boxes before what lies in them.
std::span<const TControlDef> Controls();
// Empty when there is no control of that name.
const TControlDef* FindControl(std::string_view name);
// The control's place in the form: its parent's place added to its own.
struct TRect {
  int left, top, width, height;
  bool Contains(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
  bool operator==(const TRect&) const = default;
};
TRect FormRect(const TControlDef& control);

// Tab moves through the radio buttons of each group and the buttons in this order, starting
// at 設定中止; key panels and the memo take no focus.
std::span<const std::string_view> TabOrder();

// The memo shows an explanation of at most this many lines whole.
inline constexpr int kInfoLines = 3;

// What the memo shows while the mouse is over `name` ("MainForm" for the free area), its lines
// joined by `lineBreak`. Empty for the radio buttons and key panels: over them the memo keeps
// whatever it shows.
std::string HoverText(std::string_view name, std::string_view lineBreak);
// The name whose explanation belongs to a point of the form (in client pixels) that lies on no
// radio button or key panel: a group box, a button, the memo, or "MainForm".
std::string_view HoverTargetAt(int x, int y);

// A setting with radio buttons: "D3DFormatButton2" checked means D3DFormat=2. The window size
// is the last; its two buttons stand for the pairs 640 x 480 and 1280 x 960.
struct TChoiceGroup {
  std::string_view group;
  std::string_view buttonStem;
  int count;
};
inline constexpr size_t kChoiceGroups = 5;
std::span<const TChoiceGroup, kChoiceGroups> ChoiceGroups();

// The choices of the five groups, read from and saved to one settings file. They live here
// until SaveSettings; the windows show them in their radio buttons.
class TSettingsModel {
 public:
  explicit TSettingsModel(std::filesystem::path iniPath);

  const std::filesystem::path& IniPath() const { return iniPath_; }

  // The choices as they are in the file. Out-of-range values, a missing file or key count as
  // the defaults. Returns why the file could not be read (naming it), or an empty text.
  std::string LoadSettings();
  // Writes all six keys to the file's section Config, keeping its other sections and entries.
  // False with `error` when the file is not written; the choices stay.
  bool SaveSettings(std::string& error) const;
  // A8R8G8B8, keys W, X, A, D, filtering on, window mode, 640 x 480. Nothing is written.
  void SetDefaults();

  // Checks a radio button by name; false (and nothing changes) for no radio button.
  bool Check(std::string_view buttonName);
  bool IsChecked(std::string_view buttonName) const;
  // A key panel ("MoveKey12") selects its set: the second-to-last character of its name.
  bool MoveKeyClick(std::string_view panelName);
  // The checked radio button of a group, by the group's index in ChoiceGroups().
  std::string CheckedButton(size_t group) const;

 private:
  std::filesystem::path iniPath_;
  std::array<int, kChoiceGroups> checked_{};
};

}  // namespace settings
