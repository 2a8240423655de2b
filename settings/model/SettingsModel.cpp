/*
 * Holds the dialog's controls, explanations and choice groups as constant tables, handed out as
 * spans or looked up by name by the free functions. TSettingsModel keeps one checked index per
 * choice group in checked_, filled from the Config section by LoadSettings and written back by
 * SaveSettings. Every change to checked_ comes in by a radio button's name, which ParseButton
 * splits into a group and a value, so Check, IsChecked and MoveKeyClick share one parser. The
 * window size group alone is stored in the file as a pixel pair rather than as its index.
 */
#include "settings/model/SettingsModel.h"

#include <algorithm>
#include <utility>

#include "config/IniFile.h"

namespace settings {

namespace {

// Every choice is read from and written to this section; kForm is the name the free area of the
// form is known by in kHovers and HoverTargetAt.
constexpr std::string_view kSection = "Config";
constexpr std::string_view kForm = "MainForm";

using enum TControlKind;

// Tried in this order, so the first entry found installed wins.
constexpr std::string_view kFontFamilies[] = {
    "ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPA Pゴシック", "IPAGothic",
};

// Every control at its place; radio buttons and key panels lie in their group box.
constexpr TControlDef kControls[] = {
    {Group, "D3DFormatGroup", "", 8, 0, 97, 113, "D3DFORMAT"},
    {Radio, "D3DFormatButton0", "D3DFormatGroup", 8, 16, 81, 17, "A8R8G8B8"},
    {Radio, "D3DFormatButton1", "D3DFormatGroup", 8, 40, 81, 17, "A4R4G4B4"},
    {Radio, "D3DFormatButton2", "D3DFormatGroup", 8, 64, 81, 17, "R8G8B8"},
    {Radio, "D3DFormatButton3", "D3DFormatGroup", 8, 88, 81, 17, "R5G6B5"},
    {Group, "MoveKeyGroup", "", 112, 0, 257, 89, "移動キー"},
    {Radio, "MoveKeyButton0", "MoveKeyGroup", 8, 40, 17, 17, ""},
    {Radio, "MoveKeyButton1", "MoveKeyGroup", 88, 40, 17, 17, ""},
    {Radio, "MoveKeyButton2", "MoveKeyGroup", 168, 40, 17, 17, ""},
    {Panel, "MoveKey00", "MoveKeyGroup", 40, 24, 17, 17, "W"},
    {Panel, "MoveKey01", "MoveKeyGroup", 40, 56, 17, 17, "X"},
    {Panel, "MoveKey02", "MoveKeyGroup", 24, 40, 17, 17, "A"},
    {Panel, "MoveKey03", "MoveKeyGroup", 56, 40, 17, 17, "D"},
    {Panel, "MoveKey10", "MoveKeyGroup", 120, 24, 17, 17, "W"},
    {Panel, "MoveKey11", "MoveKeyGroup", 120, 40, 17, 17, "S"},
    {Panel, "MoveKey12", "MoveKeyGroup", 104, 40, 17, 17, "A"},
    {Panel, "MoveKey13", "MoveKeyGroup", 136, 40, 17, 17, "D"},
    {Panel, "MoveKey20", "MoveKeyGroup", 208, 32, 17, 17, "D"},
    {Panel, "MoveKey21", "MoveKeyGroup", 200, 48, 17, 17, "X"},
    {Panel, "MoveKey22", "MoveKeyGroup", 184, 48, 17, 17, "Z"},
    {Panel, "MoveKey23", "MoveKeyGroup", 216, 48, 17, 17, "C"},
    {Group, "FilterGroup", "", 8, 120, 137, 41, "バイリニアフィルタリング"},
    {Radio, "FilterButton0", "FilterGroup", 16, 16, 49, 17, "有効"},
    {Radio, "FilterButton1", "FilterGroup", 72, 16, 49, 17, "無効"},
    {Group, "ScreenGroup", "", 152, 96, 121, 65, "スクリーンモード"},
    {Radio, "ScreenButton0", "ScreenGroup", 8, 16, 105, 17, "ウィンドウモード"},
    {Radio, "ScreenButton1", "ScreenGroup", 8, 40, 105, 17, "全画面モード"},
    {Group, "SizeGroup", "", 280, 96, 89, 65, "画面解像度"},
    {Radio, "SizeButton0", "SizeGroup", 8, 16, 65, 17, "640x480"},
    {Radio, "SizeButton1", "SizeGroup", 8, 40, 65, 17, "1280x960"},
    {Button, "DefaultButton", "", 8, 168, 73, 33, "初期設定"},
    {Button, "ResetButton", "", 80, 168, 81, 33, "直前の設定"},
    {Button, "OKButton", "", 168, 168, 129, 33, "設定完了"},
    {Button, "CancelButton", "", 296, 168, 73, 33, "設定中止"},
    {Memo, "InfoMessage", "", 0, 206, 376, 42,
     "項目にマウスカーソルを合わせると\nここに説明が表示されます。"},
};

// Each name must match a control in kControls exactly, or FindControl returns nullptr for it.
constexpr std::string_view kTabOrder[] = {
    "CancelButton",  "D3DFormatButton0", "D3DFormatButton1", "D3DFormatButton2", "D3DFormatButton3",
    "FilterButton0", "FilterButton1",    "MoveKeyButton0",   "MoveKeyButton1",   "MoveKeyButton2",
    "ScreenButton0", "ScreenButton1",    "SizeButton0",      "SizeButton1",      "DefaultButton",
    "ResetButton",   "OKButton",
};

// Three lines at most, the same count as kInfoLines, the lines the memo shows whole.
struct HoverDef {
  std::string_view name;
  std::string_view lines[3];  // an empty line ends the text early
};

// The explanation of each group and button; the form's free area and the memo itself show the
// memo's first text again.
constexpr HoverDef kHovers[] = {
    {kForm, {"項目にマウスカーソルを合わせると", "ここに説明が表示されます。"}},
    {"InfoMessage", {"項目にマウスカーソルを合わせると", "ここに説明が表示されます。"}},
    {"D3DFormatGroup",
     {"○D3DFORMAT", "画像フォーマットの設定です。",
      "起動してもすぐに終了してしまう場合、ここを変えると解決するかも？"}},
    {"MoveKeyGroup",
     {"○移動キー", "自機の移動に使うキーを設定します。",
      "なお、この設定に関係無くカーソルキーでも移動可能です。"}},
    {"FilterGroup",
     {"○バイリニアフィルタリング", "画像の拡縮・回転描画の際に輪郭を滑らかにするかどうか。",
      "無効にすると画質低下と引き替えに動作が高速になります。"}},
    {"ScreenGroup",
     {"○スクリーンモード", "ゲーム画面を画面全体で表示するかどうか。",
      "全画面は迫力がありますが、上手く表示できない場合があります。"}},
    {"SizeGroup",
     {"○画面解像度", "ウィンドウモード表示のときのウィンドウサイズです。",
      "もしリストにない解像度にしたい場合はmirsel.iniを直接編集どぞ。"}},
    {"DefaultButton", {"○初期設定", "出荷時（笑）の設定に戻します。"}},
    {"ResetButton", {"○直前の設定", "この動作設定ウィンドウを起動する前の状態に戻します。"}},
    {"OKButton", {"○設定完了", "上記の設定を保存し、このウィンドウを閉じます。"}},
    {"CancelButton", {"○設定中止", "上記の設定を保存せず、このウィンドウを閉じます。"}},
};

// The order is load-bearing: index g here is index g of checked_ and of kKeys, MoveKeyClick relies
// on the move keys being index 1, and the size group must stay last for kSizeGroup.
constexpr TChoiceGroup kChoiceGroupDefs[kChoiceGroups] = {
    {"D3DFormatGroup", "D3DFormatButton", 4}, {"MoveKeyGroup", "MoveKeyButton", 3},
    {"FilterGroup", "FilterButton", 2},       {"ScreenGroup", "ScreenButton", 2},
    {"SizeGroup", "SizeButton", 2},
};
// The size group is the one not stored under kKeys; it is saved as two pixel values instead.
constexpr size_t kSizeGroup = kChoiceGroups - 1;

// The settings keys of the groups before the size, in the order they are saved.
constexpr std::string_view kKeys[kSizeGroup] = {"D3DFormat", "MoveKey", "Filter", "FullScreen"};

// The only pair that loads as the large choice; every other pair in the file loads as the small
// one.
constexpr int kLargeWidth = 1280, kLargeHeight = 960;
constexpr int kSmallWidth = 640, kSmallHeight = 480;

// The group and value a radio button's name stands for: "FilterButton1" is Filter's 1.
bool ParseButton(std::string_view name, size_t& group, int& value) {
  // The empty check keeps back() off an empty view; the value is one trailing digit, so a group
  // could hold at most ten buttons.
  if (name.empty()) return false;
  const char digit = name.back();
  name.remove_suffix(1);
  // Example: "MoveKeyButton2" gives digit '2' and stem "MoveKeyButton", which matches group 1 with
  // count 3, so group 1 and value 2; "MoveKeyButton3" fails because '3' is not below '0' + 3.
  for (size_t g = 0; g < kChoiceGroups; ++g) {
    const TChoiceGroup& def = kChoiceGroupDefs[g];
    if (name == def.buttonStem && digit >= '0' && digit < '0' + def.count) {
      group = g;
      value = digit - '0';
      return true;
    }
  }
  return false;
}

}  // namespace

std::span<const std::string_view> FontFamilies() {
  return kFontFamilies;
}

std::span<const TControlDef> Controls() {
  return kControls;
}

// An empty name matches no control, so FormRect treats a control whose parent is empty as lying on
// the form itself.
const TControlDef* FindControl(std::string_view name) {
  const auto it = std::find_if(std::begin(kControls), std::end(kControls),
                               [name](const TControlDef& c) { return c.name == name; });
  return it == std::end(kControls) ? nullptr : &*it;
}

TRect FormRect(const TControlDef& control) {
  TRect rect{control.left, control.top, control.width, control.height};
  // Only one level of nesting is added; a parent's own parent would be ignored.
  if (const TControlDef* parent = FindControl(control.parent)) {
    rect.left += parent->left;
    rect.top += parent->top;
  }
  return rect;
}

std::span<const std::string_view> TabOrder() {
  return kTabOrder;
}

// Joins the lines of every entry with this name; unknown names give an empty text. Example:
// "DefaultButton" has two lines and an empty third, so the text is line one, lineBreak, then line
// two.
std::string HoverText(std::string_view name, std::string_view lineBreak) {
  std::string text;
  for (const HoverDef& hover : kHovers) {
    if (hover.name != name) continue;
    for (const std::string_view line : hover.lines) {
      if (line.empty()) break;
      if (!text.empty()) text += lineBreak;
      text += line;
    }
  }
  return text;
}

// Only top-level controls are tested, so a point on a radio button reports its group box. Example:
// (10, 170) lies in DefaultButton at 8, 168, 73 x 33.
std::string_view HoverTargetAt(int x, int y) {
  for (const TControlDef& control : kControls) {
    if (control.parent.empty() && FormRect(control).Contains(x, y)) return control.name;
  }
  return kForm;
}

std::span<const TChoiceGroup, kChoiceGroups> ChoiceGroups() {
  return std::span<const TChoiceGroup, kChoiceGroups>(kChoiceGroupDefs);
}

TSettingsModel::TSettingsModel(std::filesystem::path iniPath) : iniPath_(std::move(iniPath)) {}

// A missing key reads as 0; a stored value outside 0 to count - 1 also becomes 0, so MoveKey=5
// with three sets selects set 0.
std::string TSettingsModel::LoadSettings() {
  const config::TIniFile ini(iniPath_);
  for (size_t g = 0; g < kSizeGroup; ++g) {
    const int32_t value = ini.ReadInteger(kSection, kKeys[g], 0);
    checked_[g] = (value < 0 || value >= kChoiceGroupDefs[g].count) ? 0 : value;
  }
  // Only the pair the dialog offers selects the large window; any other size is the small one.
  const bool large = ini.ReadInteger(kSection, "WindowSizeX", 0) == kLargeWidth &&
                     ini.ReadInteger(kSection, "WindowSizeY", 0) == kLargeHeight;
  checked_[kSizeGroup] = large ? 1 : 0;
  return ini.LoadError();
}

// The size is written from the choice, not copied from the file, so a file holding 800 x 600 loads
// as the small choice and is saved as 640 x 480.
bool TSettingsModel::SaveSettings(std::string& error) const {
  config::TIniFile ini(iniPath_);
  for (size_t g = 0; g < kSizeGroup; ++g) ini.WriteInteger(kSection, kKeys[g], checked_[g]);
  const bool large = checked_[kSizeGroup] == 1;
  ini.WriteInteger(kSection, "WindowSizeX", large ? kLargeWidth : kSmallWidth);
  ini.WriteInteger(kSection, "WindowSizeY", large ? kLargeHeight : kSmallHeight);
  return ini.UpdateFile(error);
}

void TSettingsModel::SetDefaults() {
  // Index 0 in every group is the first radio button, which is how the defaults in the header come
  // about.
  checked_.fill(0);
}

bool TSettingsModel::Check(std::string_view buttonName) {
  size_t group = 0;
  int value = 0;
  // An unparsable name leaves checked_ unchanged.
  if (!ParseButton(buttonName, group, value)) return false;
  checked_[group] = value;
  return true;
}

bool TSettingsModel::IsChecked(std::string_view buttonName) const {
  size_t group = 0;
  int value = 0;
  return ParseButton(buttonName, group, value) && checked_[group] == value;
}

bool TSettingsModel::MoveKeyClick(std::string_view panelName) {
  // The panel's name ends in its set digit and its key number: MoveKey12 is set 1.
  if (panelName.size() < 2) return false;
  // Index 1 is the move-key group. Example: "MoveKey12" takes '1' and checks "MoveKeyButton1"; a
  // name whose second-to-last character is no valid digit fails in Check.
  std::string button(kChoiceGroupDefs[1].buttonStem);
  button += panelName[panelName.size() - 2];
  return Check(button);
}

// The group must be below kChoiceGroups, since it indexes both arrays directly. Example:
// checked_[0] == 2 gives "D3DFormatButton2".
std::string TSettingsModel::CheckedButton(size_t group) const {
  return std::string(kChoiceGroupDefs[group].buttonStem) + std::to_string(checked_[group]);
}

}  // namespace settings
