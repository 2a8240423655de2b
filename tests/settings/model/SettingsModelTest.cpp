// What the settings dialog is, without a window: the same table tests run for the Qt dialog's
// Linux build and for the Win32 dialog's Windows build.
#include "settings/model/SettingsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using settings::TSettingsModel;

namespace {

// A null pointer marks a case with no file on disk, so the empty string "" still stands for a file
// that exists and is empty.
constexpr const char* kNoFile = nullptr;

// The exact bytes a save writes when nothing differs from the defaults: CRLF line ends, the six
// keys in the dialog's order, and a blank line closing the section.
const char* const kDefaultsFile =
    "[Config]\r\nD3DFormat=0\r\nMoveKey=0\r\nFilter=0\r\nFullScreen=0\r\nWindowSizeX=640\r\n"
    "WindowSizeY=480\r\n\r\n";

// The default checked button of each group, indexed as CheckedButton numbers the groups: 0
// D3DFormat, 1 MoveKey, 2 Filter, 3 Screen and 4 Size, where the Size group stands for the two
// WindowSize keys.
const std::vector<std::string> kDefaults = {"D3DFormatButton0", "MoveKeyButton0", "FilterButton0",
                                            "ScreenButton0", "SizeButton0"};

// Each test gets its own temporary folder holding at most the one ini file, so no case sees
// another's file.
class SettingsModelTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    // The random number in the name keeps runs from sharing a folder.
    dir_ = fs::temp_directory_path() / ("mirsel-model-" + std::to_string(device()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // Gives back owner write permission that the read-only case removes, so that remove_all can
    // delete the file; the error_code overloads keep a missing file or a folder in its place from
    // throwing.
    fs::permissions(IniPath(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Every model in these tests uses this one name, and the error tests look for "mirsel.ini" in
  // the messages.
  fs::path IniPath() const { return dir_ / "mirsel.ini"; }

  // Binary mode writes "\n" and "\r\n" unchanged, so the model's reading of both line ends is what
  // gets tested.
  void Write(const std::string& text) const { std::ofstream(IniPath(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(IniPath(), std::ios::binary);
    if (!in) return "<none>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Reads one name per group index, so comparing the result with five-name vectors also checks
  // that there are five groups.
  static std::vector<std::string> Checked(const TSettingsModel& model) {
    std::vector<std::string> names;
    for (size_t g = 0; g < settings::kChoiceGroups; ++g) names.push_back(model.CheckedButton(g));
    return names;
  }

  fs::path dir_;
};

struct LoadCase {
  const char* name;
  const char* file;  // kNoFile: none
  // The checked button of each group after loading, in group index order.
  std::vector<std::string> shown;
};

TEST_F(SettingsModelTest, LoadShowsTheFileByTheDialogsReadingRules) {
  const std::vector<std::string> allOff = {"D3DFormatButton3", "MoveKeyButton2", "FilterButton1",
                                           "ScreenButton1", "SizeButton1"};
  // Reading rules shown here: out-of-range or non-numeric values give the default, "$1" and "0x1"
  // read as 1, and section and key names match in any case. The window size counts only as a pair:
  // 1280 with 960 picks SizeButton1, while 800x600, 1280x600 and -5x960 all show 640x480. Only the
  // last Config section is read, with the last of a repeated key, so the MoveKey values of the
  // first section are lost and MoveKeyButton0 shows. Keys before any section are ignored.
  const LoadCase cases[] = {
      {"missing file", kNoFile, kDefaults},
      {"empty file", "", kDefaults},
      {"out-of-range values", "[Config]\nD3DFormat=7\nMoveKey=-1\nFilter=2\nFullScreen=5\n",
       kDefaults},
      {"values that are no numbers", "[Config]\nD3DFormat=two\nMoveKey=\nFilter=0x\n", kDefaults},
      {"800x600 is 640x480", "[Config]\nWindowSizeX=800\nWindowSizeY=600\n", kDefaults},
      {"1280 with 600 is 640x480", "[Config]\nWindowSizeX=1280\nWindowSizeY=600\n", kDefaults},
      {"-5 with 960 is 640x480", "[Config]\nWindowSizeX=-5\nWindowSizeY=960\n", kDefaults},
      {"every setting off its default, hex and lower case",
       "[config]\nd3dformat=3\nmovekey=2\nfilter=$1\nfullscreen=0x1\nwindowsizex=1280\n"
       "windowsizey=960\n",
       allOff},
      {"the last of twice the key and twice the section",
       "[Config]\nMoveKey=2\nMoveKey=1\n[Other]\nMoveKey=2\n[CONFIG]\nD3DFormat=2\n",
       {"D3DFormatButton2", "MoveKeyButton0", "FilterButton0", "ScreenButton0", "SizeButton0"}},
      {"keys outside Config", "D3DFormat=3\n[Other]\nFilter=1\n", kDefaults},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty case string still writes a file; only kNoFile leaves none.
    if (c.file != kNoFile) Write(c.file);
    const std::string before = Read();
    TSettingsModel model(IniPath());
    // Checked before loading, so that loading is seen to set every group.
    for (const char* button :
         {"D3DFormatButton1", "MoveKeyButton1", "FilterButton1", "ScreenButton1", "SizeButton1"}) {
      model.Check(button);
    }
    // LoadSettings returns an error message, empty on success; a missing or empty file is no
    // error.
    EXPECT_EQ(model.LoadSettings(), "");
    EXPECT_EQ(Checked(model), c.shown);
    EXPECT_EQ(Read(), before);  // reading writes nothing
    // The next case then starts with no file, and with a new model.
    fs::remove(IniPath());
  }
}

struct SaveCase {
  const char* name;
  const char* before;  // kNoFile: none
  // Buttons checked after loading and before saving.
  std::vector<std::string> clicked;
  // The exact bytes expected in the file after the save.
  const char* after;
};

TEST_F(SettingsModelTest, SaveWritesAllSixKeysAndKeepsTheRestOfTheFile) {
  // Saving rules shown here: keys already in the Config section keep their place but take the
  // dialog's spelling and a plain decimal value, so "filter = $1" becomes "Filter=1", while the
  // section header keeps "[config]". Missing keys follow in the order D3DFormat, MoveKey, Filter,
  // FullScreen, WindowSizeX, WindowSizeY. Comment lines and lines before the first section are
  // dropped, and other sections keep their keys as written. Every section ends with a blank line.
  const SaveCase cases[] = {
      {"from scratch", kNoFile, {}, kDefaultsFile},
      {"out-of-range values are saved as shown",
       "[Config]\nD3DFormat=7\nMoveKey=-1\nFilter=2\nFullScreen=5\n",
       {},
       kDefaultsFile},
      {"800x600 becomes 640x480",
       "[Config]\nWindowSizeX=800\nWindowSizeY=600\n",
       {},
       "[Config]\r\nWindowSizeX=640\r\nWindowSizeY=480\r\nD3DFormat=0\r\nMoveKey=0\r\n"
       "Filter=0\r\nFullScreen=0\r\n\r\n"},
      {"every choice off its default",
       kNoFile,
       {"D3DFormatButton1", "MoveKeyButton2", "FilterButton1", "ScreenButton1", "SizeButton1"},
       "[Config]\r\nD3DFormat=1\r\nMoveKey=2\r\nFilter=1\r\nFullScreen=1\r\nWindowSizeX=1280\r\n"
       "WindowSizeY=960\r\n\r\n"},
      {"keys keep their place, in the dialog's spelling",
       "[config]\nd3dformat=3\nfilter = $1\nwindowsizex=1280\nwindowsizey=960\n",
       {"D3DFormatButton2"},
       "[config]\r\nD3DFormat=2\r\nFilter=1\r\nWindowSizeX=1280\r\nWindowSizeY=960\r\n"
       "MoveKey=0\r\nFullScreen=0\r\n\r\n"},
      {"comments lost, other sections kept",
       "; by hand\r\n[Other]\r\nName=Pilot\r\n[Config]\r\n; keep?\r\nD3DFormat=2\r\n"
       "[Last]\r\nx=1\r\n",
       {},
       "[Other]\r\nName=Pilot\r\n\r\n[Config]\r\nD3DFormat=2\r\nMoveKey=0\r\nFilter=0\r\n"
       "FullScreen=0\r\nWindowSizeX=640\r\nWindowSizeY=480\r\n\r\n[Last]\r\nx=1\r\n\r\n"},
      // The dialog has no sound controls; the game's volumes set by hand survive a save.
      {"the game's sound volumes kept",
       "[Sound]\nMusicVolume=40\nEffectVolume=0\n[Config]\nMoveKey=1\n",
       {},
       "[Sound]\r\nMusicVolume=40\r\nEffectVolume=0\r\n\r\n[Config]\r\nMoveKey=1\r\n"
       "D3DFormat=0\r\nFilter=0\r\nFullScreen=0\r\nWindowSizeX=640\r\nWindowSizeY=480\r\n\r\n"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before != kNoFile) Write(c.before);
    TSettingsModel model(IniPath());
    ASSERT_EQ(model.LoadSettings(), "");
    // Check returns false for a name that is no radio button, so a mistyped case stops here.
    for (const std::string& button : c.clicked) ASSERT_TRUE(model.Check(button)) << button;
    std::string error;
    ASSERT_TRUE(model.SaveSettings(error)) << error;
    EXPECT_EQ(Read(), c.after);
    // Exactly one entry in the folder: the save leaves no other file beside the ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    fs::remove(IniPath());
  }
}

TEST_F(SettingsModelTest, DefaultsWriteNothingAndResetBringsBackTheFile) {
  const std::string file =
      "[Config]\nD3DFormat=1\nMoveKey=2\nFilter=1\nFullScreen=1\nWindowSizeX=1280\n"
      "WindowSizeY=960\n";
  Write(file);
  TSettingsModel model(IniPath());
  ASSERT_EQ(model.LoadSettings(), "");
  const std::vector<std::string> fromFile = {"D3DFormatButton1", "MoveKeyButton2", "FilterButton1",
                                             "ScreenButton1", "SizeButton1"};
  EXPECT_EQ(Checked(model), fromFile);
  // SetDefaults only changes the model's choices; the file is left as it was.
  model.SetDefaults();
  EXPECT_EQ(Checked(model), kDefaults);
  EXPECT_EQ(Read(), file);
  // Loading again brings back the file's choices after the defaults.
  EXPECT_EQ(model.LoadSettings(), "");
  EXPECT_EQ(Checked(model), fromFile);
}

TEST_F(SettingsModelTest, CheckingAButtonUnchecksTheOthersOfItsGroupOnly) {
  TSettingsModel model(IniPath());
  EXPECT_TRUE(model.Check("FilterButton1"));
  EXPECT_TRUE(model.Check("D3DFormatButton3"));
  // Checking D3DFormatButton2 unchecks D3DFormatButton3 but leaves FilterButton1 in the other
  // group.
  EXPECT_TRUE(model.Check("D3DFormatButton2"));
  EXPECT_FALSE(model.IsChecked("D3DFormatButton3"));
  EXPECT_TRUE(model.IsChecked("D3DFormatButton2"));
  EXPECT_TRUE(model.IsChecked("FilterButton1"));
  EXPECT_FALSE(model.IsChecked("FilterButton0"));
  // Names of no radio button change nothing.
  for (const char* name :
       {"D3DFormatButton4", "FilterButton", "SizeButton-", "MoveKey12", "OKButton", "", "X"}) {
    // Each of these names makes Check return false and is never reported as checked; the
    // CheckedButton calls below show that the groups are unchanged.
    EXPECT_FALSE(model.Check(name)) << name;
    EXPECT_FALSE(model.IsChecked(name)) << name;
  }
  EXPECT_EQ(model.CheckedButton(0), "D3DFormatButton2");
  EXPECT_EQ(model.CheckedButton(2), "FilterButton1");
}

TEST_F(SettingsModelTest, KeyPanelSelectsItsSet) {
  // The character after the seven letters "MoveKey" in a panel's name is the digit of the MoveKey
  // button that the panel selects.
  for (const settings::TControlDef& control : settings::Controls()) {
    if (control.kind != settings::TControlKind::Panel) continue;
    SCOPED_TRACE(std::string(control.name));
    TSettingsModel model(IniPath());
    // Another button is checked first, so the click is seen to change the choice.
    model.Check(control.name[7] == '1' ? "MoveKeyButton2" : "MoveKeyButton1");
    EXPECT_TRUE(model.MoveKeyClick(control.name));
    EXPECT_EQ(model.CheckedButton(1), std::string("MoveKeyButton") + control.name[7]);
  }
  TSettingsModel model(IniPath());
  // Names that are no key panel return false and leave group 1 at MoveKeyButton0, which a new
  // model starts with.
  for (const char* name : {"MoveKey32", "M", ""}) EXPECT_FALSE(model.MoveKeyClick(name)) << name;
  EXPECT_EQ(model.CheckedButton(1), "MoveKeyButton0");
}

TEST_F(SettingsModelTest, UnreadableFileIsReportedShowsDefaultsAndIsNeverSaved) {
  // A folder in the place of the file: it exists but cannot be read.
  fs::create_directory(IniPath());
  TSettingsModel model(IniPath());
  // Checked first, so the failed load is seen to go back to the defaults.
  model.Check("SizeButton1");
  const std::string error = model.LoadSettings();
  EXPECT_NE(error.find("mirsel.ini"), std::string::npos) << error;
  EXPECT_EQ(Checked(model), kDefaults);
  std::string saveError;
  // A save after a failed load is refused, and the folder standing in the file's place is left
  // alone.
  EXPECT_FALSE(model.SaveSettings(saveError));
  EXPECT_NE(saveError.find("mirsel.ini"), std::string::npos) << saveError;
  EXPECT_TRUE(fs::is_directory(IniPath()));
}

TEST_F(SettingsModelTest, UnwritableOrReadOnlyFileIsReportedAndChoicesKept) {
  struct Case {
    const char* name;
    fs::path path;
    const char* reason;
  };
  const std::string readOnly = "[Config]\nMoveKey=1\n";
  Write(readOnly);
  // Every write bit is removed, so the file is read-only for all users.
  fs::permissions(IniPath(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // A file in a folder that does not exist loads as a missing file, with no error, but cannot be
  // saved; each reason is looked for in the error message.
  const Case cases[] = {
      {"folder missing", dir_ / "gone" / "mirsel.ini", "cannot write"},
      {"read-only file", IniPath(), "read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsModel model(c.path);
    EXPECT_EQ(model.LoadSettings(), "");
    model.Check("SizeButton1");
    std::string error;
    EXPECT_FALSE(model.SaveSettings(error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("mirsel.ini"), std::string::npos) << error;
    // A failed save keeps the choices the user made.
    EXPECT_EQ(model.CheckedButton(4), "SizeButton1");
  }
  // The save does not create the missing folder.
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  EXPECT_EQ(Read(), readOnly);
}

TEST(SettingsDialog, HoverTexts) {
  const std::string freeArea = "項目にマウスカーソルを合わせると\r\nここに説明が表示されます。";
  const std::pair<const char*, std::string> cases[] = {
      {"MainForm", freeArea},
      {"InfoMessage", freeArea},
      {"D3DFormatGroup",
       "○D3DFORMAT\r\n画像フォーマットの設定です。\r\n"
       "起動してもすぐに終了してしまう場合、ここを変えると解決するかも？"},
      {"MoveKeyGroup",
       "○移動キー\r\n自機の移動に使うキーを設定します。\r\n"
       "なお、この設定に関係無くカーソルキーでも移動可能です。"},
      {"FilterGroup",
       "○バイリニアフィルタリング\r\n画像の拡縮・回転描画の際に輪郭を滑らかにするかどうか。\r\n"
       "無効にすると画質低下と引き替えに動作が高速になります。"},
      {"ScreenGroup",
       "○スクリーンモード\r\nゲーム画面を画面全体で表示するかどうか。\r\n"
       "全画面は迫力がありますが、上手く表示できない場合があります。"},
      {"SizeGroup",
       "○画面解像度\r\nウィンドウモード表示のときのウィンドウサイズです。\r\n"
       "もしリストにない解像度にしたい場合はmirsel.iniを直接編集どぞ。"},
      {"DefaultButton", "○初期設定\r\n出荷時（笑）の設定に戻します。"},
      {"ResetButton", "○直前の設定\r\nこの動作設定ウィンドウを起動する前の状態に戻します。"},
      {"OKButton", "○設定完了\r\n上記の設定を保存し、このウィンドウを閉じます。"},
      {"CancelButton", "○設定中止\r\n上記の設定を保存せず、このウィンドウを閉じます。"},
  };
  for (const auto& [name, text] : cases) {
    // HoverText joins the lines of an explanation with the line break it is given.
    EXPECT_EQ(settings::HoverText(name, "\r\n"), text) << name;
    // Fewer line breaks than kInfoLines, so the whole text fits in the memo's lines.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), settings::kInfoLines) << name;
  }
  // The memo's first text is the free area's; radio buttons and panels explain nothing.
  EXPECT_EQ(settings::FindControl("InfoMessage")->caption, settings::HoverText("MainForm", "\n"));
  for (const settings::TControlDef& control : settings::Controls()) {
    const bool silent = control.kind == settings::TControlKind::Radio ||
                        control.kind == settings::TControlKind::Panel;
    // The text is empty exactly for radio buttons and key panels.
    EXPECT_EQ(settings::HoverText(control.name, "\n").empty(), silent) << control.name;
  }
}

TEST(SettingsDialog, HoverTargetOfAPointInTheForm) {
  // Points near edges: (104,112) still lies in D3DFormatGroup while (105,60) is the form itself,
  // and a point outside the client area such as (-1,10) also gives MainForm.
  const std::pair<std::array<int, 2>, const char*> cases[] = {
      {{101, 60}, "D3DFormatGroup"}, {{8, 0}, "D3DFormatGroup"},  {{104, 112}, "D3DFormatGroup"},
      {{105, 60}, "MainForm"},       {{362, 80}, "MoveKeyGroup"}, {{138, 156}, "FilterGroup"},
      {{268, 156}, "ScreenGroup"},   {{362, 156}, "SizeGroup"},   {{44, 184}, "DefaultButton"},
      {{120, 184}, "ResetButton"},   {{232, 184}, "OKButton"},    {{332, 184}, "CancelButton"},
      {{3, 190}, "MainForm"},        {{188, 226}, "InfoMessage"}, {{375, 247}, "InfoMessage"},
      {{372, 50}, "MainForm"},       {{-1, 10}, "MainForm"},
  };
  for (const auto& [at, name] : cases) {
    EXPECT_EQ(settings::HoverTargetAt(at[0], at[1]), name) << at[0] << "," << at[1];
  }
}

TEST(SettingsDialog, LayoutHoldsTogether) {
  std::set<std::string_view> names;
  const settings::TRect form{0, 0, settings::kClientWidth, settings::kClientHeight};
  for (const settings::TControlDef& control : settings::Controls()) {
    SCOPED_TRACE(std::string(control.name));
    // Control names are unique.
    EXPECT_TRUE(names.insert(control.name).second);
    const settings::TRect rect = settings::FormRect(control);
    // FormRect is in form coordinates, so both corners must lie in the client area.
    EXPECT_TRUE(form.Contains(rect.left, rect.top));
    EXPECT_TRUE(form.Contains(rect.left + rect.width - 1, rect.top + rect.height - 1));
    // Controls with no parent lie directly on the form.
    if (control.parent.empty()) continue;
    // Radio buttons and panels lie inside their group box, which comes before them.
    const settings::TControlDef* parent = settings::FindControl(control.parent);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->kind, settings::TControlKind::Group);
    // The parent is already in the set, so it comes earlier in Controls().
    EXPECT_TRUE(names.count(parent->name));
    // A child's left and top are measured from its group box, so it must fit within the group's
    // width and height.
    EXPECT_LE(control.left + control.width, parent->width);
    EXPECT_LE(control.top + control.height, parent->height);
  }
  // FormRect adds the group box's offset to the button's own place.
  EXPECT_EQ(settings::FormRect(*settings::FindControl("SizeButton1")),
            (settings::TRect{288, 136, 65, 17}));
  EXPECT_EQ(settings::FindControl("Nothing"), nullptr);
  for (const std::string_view name : settings::TabOrder()) EXPECT_TRUE(names.count(name)) << name;
  // Every radio button stands for a value of its group.
  size_t radios = 0;
  for (const settings::TChoiceGroup& group : settings::ChoiceGroups()) {
    for (int n = 0; n < group.count; ++n) {
      // A group's buttons are named buttonStem followed by 0 to count - 1.
      const std::string name = std::string(group.buttonStem) + std::to_string(n);
      const settings::TControlDef* radio = settings::FindControl(name);
      ASSERT_NE(radio, nullptr) << name;
      EXPECT_EQ(radio->parent, group.group);
      ++radios;
    }
  }
  EXPECT_EQ(radios, 13u);
  EXPECT_EQ(settings::kTitle, "MIRSEL 動作設定");
}

}  // namespace
