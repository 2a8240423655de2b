/*
 * Checks config::TIniFile: how it reads integers from a settings file, how it writes entries back,
 * and how it reports files it cannot read or write. Most tests are driven by tables of cases and
 * label each run with SCOPED_TRACE. Each test gets a fresh folder from the IniFileTest fixture,
 * and Write and Slurp move exact bytes in and out of it. The usual order of calls is load on
 * construction, check LoadError, ReadInteger or WriteInteger in memory, then UpdateFile to save.
 * Cases that need links, pipes or permission bits are skipped where testing_support::PosixFiles is
 * false.
 */
#include "config/IniFile.h"
#include "support/PosixFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using config::kMaxSettingsFileSize;
using config::TIniFile;

namespace {

// A fresh folder per test, removed afterwards.
class IniFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::random_device device;
    // A random number in the name keeps the folders of tests run side by side apart.
    dir_ = fs::temp_directory_path() / ("mirsel_ini_" + std::to_string(device()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& text, const std::string& name = "mirsel.ini") {
    const fs::path path = dir_ / name;
    // Binary mode keeps "\n" and "\r" exactly as given. The temporary stream closes at the end of
    // the statement, so the file is complete before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Slurp(const fs::path& path) {
    // Reads raw bytes; a path that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> FolderEntries() const {
    // Entries come in no set order, so callers sort them or expect a single one.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

struct ReadCase {
  const char* what;
  const char* file;
  const char* section;
  const char* key;
  int32_t expected;  // the default passed is always -99
};

// An expected -99 means the reader fell back to the default, because the value was rejected or the
// key was not found. Per these cases, names are matched without regard to case, and blanks and
// control characters are trimmed around names and values. Decimal must fit int32, and hex ("0x" or
// "$") must fit 32 bits, read as a bit pattern, so $FFFFFFFF gives -1. Only the last matching
// section is searched, and within it the last matching key wins.
const ReadCase kReadCases[] = {
    {"plain value", "[Config]\r\nMoveKey=2\r\n", "Config", "MoveKey", 2},
    {"negative", "[Config]\nWindowSizeX=-5\n", "Config", "WindowSizeX", -5},
    {"plus sign", "[Config]\nFilter=+1\n", "Config", "Filter", 1},
    {"leading zeros", "[Config]\nFilter=007\n", "Config", "Filter", 7},
    {"blanks and tabs trimmed", "  [ Config ]  \n\t FullScreen \t=\t 1 \x01\n", "Config",
     "FullScreen", 1},
    {"hex 0x", "[Config]\nFullScreen=0x1\n", "Config", "FullScreen", 1},
    {"hex 0X upper digits", "[Config]\nD3DFormat=0XFF\n", "Config", "D3DFormat", 255},
    {"hex dollar", "[Config]\nD3DFormat=$1a\n", "Config", "D3DFormat", 26},
    {"hex 32-bit pattern", "[Config]\nD3DFormat=$FFFFFFFF\n", "Config", "D3DFormat", -1},
    {"hex beyond 32 bits", "[Config]\nD3DFormat=0x100000000\n", "Config", "D3DFormat", -99},
    {"bare 0x is no number", "[Config]\nD3DFormat=0x\n", "Config", "D3DFormat", -99},
    {"bare dollar is no number", "[Config]\nD3DFormat=$\n", "Config", "D3DFormat", -99},
    {"bad hex digit", "[Config]\nD3DFormat=0x1g\n", "Config", "D3DFormat", -99},
    {"sign before hex", "[Config]\nD3DFormat=-0x1\n", "Config", "D3DFormat", -99},
    {"int32 max", "[Config]\nWindowSizeX=2147483647\n", "Config", "WindowSizeX", 2147483647},
    {"int32 min", "[Config]\nWindowSizeX=-2147483648\n", "Config", "WindowSizeX", INT32_MIN},
    {"above int32", "[Config]\nWindowSizeX=2147483648\n", "Config", "WindowSizeX", -99},
    {"far above int32", "[Config]\nWindowSizeX=99999999999999999999\n", "Config", "WindowSizeX",
     -99},
    {"not a number", "[Config]\nFilter=on\n", "Config", "Filter", -99},
    {"trailing garbage", "[Config]\nFilter=1x\n", "Config", "Filter", -99},
    {"inner blank", "[Config]\nFilter=1 2\n", "Config", "Filter", -99},
    {"empty value", "[Config]\nFilter=\n", "Config", "Filter", -99},
    {"lone sign", "[Config]\nFilter=-\n", "Config", "Filter", -99},
    {"value after first equals", "[Config]\nFilter==1\n", "Config", "Filter", -99},
    {"lower-case key", "[Config]\nfullscreen=1\n", "Config", "FullScreen", 1},
    {"upper-case section", "[CONFIG]\nFullScreen=1\n", "config", "FULLSCREEN", 1},
    {"last key wins", "[Config]\nMoveKey=1\nmovekey=2\n", "Config", "MoveKey", 2},
    {"last section wins", "[Config]\nMoveKey=1\n[config]\nMoveKey=2\n", "Config", "MoveKey", 2},
    {"key only in an earlier equal section", "[Config]\nFilter=1\n[Config]\nMoveKey=2\n", "Config",
     "Filter", -99},
    {"comment ignored", "[Config]\n;MoveKey=1\n", "Config", "MoveKey", -99},
    {"indented comment ignored", "[Config]\n  ; MoveKey=1\n", "Config", "MoveKey", -99},
    {"line before first section ignored", "MoveKey=1\n[Config]\n", "Config", "MoveKey", -99},
    {"other section not read", "[Other]\nMoveKey=1\n", "Config", "MoveKey", -99},
    {"missing section", "", "Config", "MoveKey", -99},
    {"lone CR line ends", "[Config]\rMoveKey=2\rFilter=1\r", "Config", "MoveKey", 2},
    {"no final line end", "[Config]\nMoveKey=2", "Config", "MoveKey", 2},
    {"line without equals is no entry", "[Config]\nMoveKey\n", "Config", "MoveKey", -99},
};

TEST_F(IniFileTest, ReadsIntegersByTheFileRules) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    // The same file name is overwritten for each case, and each case loads it into a new reader.
    const TIniFile ini(Write(c.file));
    // A bad value is not a load error; only problems with the file itself are.
    EXPECT_EQ(ini.LoadError(), "");
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, -99), c.expected);
  }
}

TEST_F(IniFileTest, MissingFileIsEmptyAndNotAnError) {
  const TIniFile ini(dir_ / "mirsel.ini");
  EXPECT_EQ(ini.LoadError(), "");
  EXPECT_EQ(ini.ReadInteger("Config", "MoveKey", 0), 0);
  // A missing file loads as an empty settings text.
  EXPECT_EQ(ini.Text(), "");
}

struct WriteCase {
  const char* what;
  const char* before;                                   // nullptr: no file
  // Applied in order with WriteInteger to section "Config".
  std::vector<std::pair<const char*, int32_t>> writes;  // to section Config
  const char* after;
};

// A save, per these cases, writes CR LF line ends, "key=value" with no blanks, and one blank line
// after each section. It drops comments, blank lines and lines before the first section. Existing
// entries stay in place, new keys go at the end of their section and a new section goes at the end
// of the file. The last of duplicate keys or sections is the one updated, and the written key
// takes the spelling passed to WriteInteger.
const WriteCase kWriteCases[] = {
    {"new file from scratch",
     nullptr,
     {{"D3DFormat", 0},
      {"MoveKey", 0},
      {"Filter", 0},
      {"FullScreen", 0},
      {"WindowSizeX", 640},
      {"WindowSizeY", 480}},
     "[Config]\r\nD3DFormat=0\r\nMoveKey=0\r\nFilter=0\r\nFullScreen=0\r\nWindowSizeX=640\r\n"
     "WindowSizeY=480\r\n\r\n"},
    {"comments, blank lines and lines outside sections dropped",
     "; made by hand\nstray=1\n\n[Config]\n; keep me?\nMoveKey=1\n\n",
     {{"MoveKey", 2}},
     "[Config]\r\nMoveKey=2\r\n\r\n"},
    {"other sections and entries kept in order, new section last",
     "[Other]\nName = Pilot \n[Config]\nWindowSizeX=800\nExtra=yes\n",
     {{"WindowSizeX", 640}, {"WindowSizeY", 480}},
     "[Other]\r\nName=Pilot\r\n\r\n[Config]\r\nWindowSizeX=640\r\nExtra=yes\r\nWindowSizeY=480\r\n"
     "\r\n"},
    {"section created at the end",
     "[Other]\na=1\n",
     {{"Filter", 1}},
     "[Other]\r\na=1\r\n\r\n[Config]\r\nFilter=1\r\n\r\n"},
    {"last duplicate key replaced, earlier one kept",
     "[Config]\nMoveKey=1\nmovekey=2\n",
     {{"MoveKey", 0}},
     "[Config]\r\nMoveKey=1\r\nMoveKey=0\r\n\r\n"},
    {"last duplicate section written",
     "[Config]\nA=1\n[Config]\nB=2\n",
     {{"A", 5}},
     "[Config]\r\nA=1\r\n\r\n[Config]\r\nB=2\r\nA=5\r\n\r\n"},
    {"line without equals kept in its section",
     "[Config]\n  just words  \nMoveKey=1\n",
     {{"MoveKey", 2}},
     "[Config]\r\njust words\r\nMoveKey=2\r\n\r\n"},
    {"negative value", nullptr, {{"WindowSizeX", -5}}, "[Config]\r\nWindowSizeX=-5\r\n\r\n"},
};

TEST_F(IniFileTest, WritesTheFileBackByTheFileRules) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.what);
    const fs::path path = dir_ / "mirsel.ini";
    // Removed first so that a case with no "before" really starts without a file.
    fs::remove(path);
    if (c.before) Write(c.before);
    TIniFile ini(path);
    for (const auto& [key, value] : c.writes) ini.WriteInteger("Config", key, value);
    std::string error;
    ASSERT_TRUE(ini.UpdateFile(error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(Slurp(path), c.after);
    // The save must leave no temporary file beside the settings file.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"mirsel.ini"});  // no temporary left
    // What was written reads back the same.
    const TIniFile again(path);
    for (const auto& [key, value] : c.writes) {
      EXPECT_EQ(again.ReadInteger("Config", key, -99), value) << key;
    }
  }
}

TEST_F(IniFileTest, WritesStayInMemoryUntilUpdate) {
  const fs::path path = Write("[Config]\nMoveKey=1\n");
  TIniFile ini(path);
  ini.WriteInteger("Config", "MoveKey", 2);
  EXPECT_EQ(ini.ReadInteger("Config", "MoveKey", 0), 2);
  // The file on disk keeps its original bytes until UpdateFile is called.
  EXPECT_EQ(Slurp(path), "[Config]\nMoveKey=1\n");
}

TEST_F(IniFileTest, UnwritableFileIsReportedAndMemoryKept) {
  // A folder where the file should be, and a file where its folder should be.
  fs::create_directory(dir_ / "mirsel.ini");
  Write("x", "plain");
  const fs::path cases[] = {dir_ / "mirsel.ini", dir_ / "plain" / "mirsel.ini",
                            dir_ / "absent" / "mirsel.ini"};
  for (const fs::path& path : cases) {
    SCOPED_TRACE(path.string());
    TIniFile ini(path);
    ini.WriteInteger("Config", "MoveKey", 2);
    std::string error;
    EXPECT_FALSE(ini.UpdateFile(error));
    // The error must name the path that failed.
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(ini.ReadInteger("Config", "MoveKey", 0), 2);
  }
  std::vector<std::string> names = FolderEntries();
  std::sort(names.begin(), names.end());
  // No temporary file is left, and the missing "absent" folder is not created by the save.
  EXPECT_EQ(names, (std::vector<std::string>{"mirsel.ini", "plain"}));  // no temporary left
  EXPECT_TRUE(fs::is_empty(dir_ / "mirsel.ini"));
}

TEST_F(IniFileTest, UnreadableFileIsReportedAndNeverOverwritten) {
  fs::create_directory(dir_ / "mirsel.ini");
  TIniFile ini(dir_ / "mirsel.ini");
  EXPECT_NE(ini.LoadError().find((dir_ / "mirsel.ini").string()), std::string::npos);
  EXPECT_EQ(ini.ReadInteger("Config", "MoveKey", 0), 0);
  std::string error;
  // A file that failed to load is never saved over, so its contents cannot be replaced by an empty
  // settings text.
  EXPECT_FALSE(ini.UpdateFile(error));
  EXPECT_NE(error.find("mirsel.ini"), std::string::npos);
}

TEST_F(IniFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
  // Skipped where permission bits are not available.
  MIRSEL_SKIP_WITHOUT_POSIX_FILES("permission bits");
  const fs::path path = Write("[Config]\nMoveKey=1\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  TIniFile ini(path);
  ini.WriteInteger("Config", "MoveKey", 2);
  std::string error;
  ASSERT_TRUE(ini.UpdateFile(error)) << error;
  EXPECT_EQ(Slurp(path), "[Config]\r\nMoveKey=2\r\n\r\n");
  // The saved file keeps the owner-only read and write mode it had before.
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Only a regular file of sane size is read; anything else is reported like an unreadable file
// and never overwritten.
struct RefusedCase {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* reason;
  // Only the size case runs on every platform.
  bool posixOnly = true;
};

TEST_F(IniFileTest, OnlyRegularFilesOfSaneSizeAreRead) {
  const RefusedCase cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_TRUE(testing_support::MakeFifo(p)); }, "pipe"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "device"},
      {"over 1 MB",
       [](const fs::path& p) {
         // "[Config]\n" followed by 1 MB of ';' makes the file 9 bytes over the limit.
         std::ofstream(p, std::ios::binary) << "[Config]\n" << std::string(1024 * 1024, ';');
       },
       "larger than 1 MB", false},
  };
  const fs::path path = dir_ / "mirsel.ini";
  for (const RefusedCase& c : cases) {
    if (c.posixOnly && !testing_support::PosixFiles) continue;
    SCOPED_TRACE(c.what);
    fs::remove(path);
    c.make(path);
    // symlink_status sees the link itself, so a refused save must leave a link a link and a pipe a
    // pipe.
    const auto before = fs::symlink_status(path).type();
    TIniFile ini(path);
    EXPECT_NE(ini.LoadError().find(path.string()), std::string::npos) << ini.LoadError();
    EXPECT_NE(ini.LoadError().find(c.reason), std::string::npos) << ini.LoadError();
    EXPECT_EQ(ini.ReadInteger("Config", "MoveKey", -99), -99);
    ini.WriteInteger("Config", "MoveKey", 2);
    std::string error;
    EXPECT_FALSE(ini.UpdateFile(error));
    EXPECT_EQ(fs::symlink_status(path).type(), before);
  }
  // The limit itself is still a settings file.
  fs::remove(path);
  const std::string head = "[Config]\nMoveKey=2\n";
  // The padding is one long comment line that brings the file to exactly 1024 × 1024 bytes, so the
  // limit is inclusive.
  std::ofstream(path, std::ios::binary) << head << std::string(1024 * 1024 - head.size(), ';');
  ASSERT_EQ(fs::file_size(path), 1024u * 1024u);
  const TIniFile ini(path);
  EXPECT_EQ(ini.LoadError(), "");
  EXPECT_EQ(ini.ReadInteger("Config", "MoveKey", 0), 2);
}

// A file just under the limit grows on saving (CR LF, a blank line after each section): what
// would no longer be read is not written, and the file stays as it was.
TEST_F(IniFileTest, NothingIsSavedThatWouldBeTooLargeToReadBack) {
  const fs::path path = dir_ / "mirsel.ini";
  std::string text;
  // Stops while there is still room for the Config entry. On saving, each "[sN]\n" grows to
  // "[sN]\r\n\r\n", three bytes more per section, which takes the text past the limit.
  for (int i = 0; text.size() + 32 < kMaxSettingsFileSize; ++i)
    text += "[s" + std::to_string(i) + "]\n";
  std::ofstream(path, std::ios::binary) << text;
  TIniFile ini(path);
  ASSERT_EQ(ini.LoadError(), "");
  ini.WriteInteger("Config", "MoveKey", 2);
  // Text() gives the text that a save would write, which here is already past the limit.
  ASSERT_GT(ini.Text().size(), kMaxSettingsFileSize);
  std::string error;
  EXPECT_FALSE(ini.UpdateFile(error));
  EXPECT_EQ(error, "not saved: " + path.string() + " would be larger than 1 MB");
  // The file keeps its old bytes, and the folder count shows no temporary was left.
  EXPECT_EQ(Slurp(path), text);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Saves over what players and launchers put in the file's place. `make` prepares the folder,
// `check` looks at it after the save.
struct SaveCase {
  const char* what;
  std::function<void(IniFileTest&)> make;
  const char* error;  // nullptr: saved
  // Runs after UpdateFile, whether or not it succeeded.
  std::function<void(IniFileTest&)> check;
  // Links and permission bits (see PosixFiles.h).
  bool posixOnly = true;
};

// The expected bytes after writing MoveKey=2; every case that saves writes only that entry.
constexpr const char* kSaved = "[Config]\r\nMoveKey=2\r\n\r\n";

void SetAge(const fs::path& path, std::chrono::minutes age) {
  // Backdates the file's modification time by the given age.
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST_F(IniFileTest, SavesFollowLinksKeepReadOnlyFilesAndClearStaleTemporaries) {
  // Gives the case lambdas the fixture's folder; they receive the fixture as an argument because
  // the table is built before the folder is reset.
  const auto dir = [](IniFileTest& t) { return t.dir_; };
  const SaveCase cases[] = {
      {"relative link to a file in another folder",
       [&](IniFileTest& t) {
         fs::create_directory(dir(t) / "real");
         t.Write("[Config]\nMoveKey=1\n", "real/settings.ini");
         fs::create_symlink("real/settings.ini", dir(t) / "mirsel.ini");
       },
       nullptr,
       [&](IniFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(dir(t) / "mirsel.ini"));
         EXPECT_EQ(Slurp(dir(t) / "real/settings.ini"), kSaved);
         // Only the link and the "real" folder are there, and "real" holds only the target, with
         // no temporary left beside it.
         EXPECT_EQ(t.FolderEntries().size(), 2u);
         EXPECT_EQ(fs::directory_iterator(dir(t) / "real")->path().filename(), "settings.ini");
       }},
      {"absolute link to a link",
       [&](IniFileTest& t) {
         t.Write("[Config]\nMoveKey=1\n", "target.ini");
         fs::create_symlink(dir(t) / "target.ini", dir(t) / "middle.ini");
         fs::create_symlink(dir(t) / "middle.ini", dir(t) / "mirsel.ini");
       },
       nullptr,
       [&](IniFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(dir(t) / "mirsel.ini"));
         EXPECT_TRUE(fs::is_symlink(dir(t) / "middle.ini"));
         // A chain of links is followed to its final target, and both links stay in place.
         EXPECT_EQ(Slurp(dir(t) / "target.ini"), kSaved);
       }},
      {"link to a file not made yet",
       [&](IniFileTest& t) { fs::create_symlink("new.ini", dir(t) / "mirsel.ini"); }, nullptr,
       [&](IniFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(dir(t) / "mirsel.ini"));
         // A link to a file that does not exist yet loads as an empty file with no error, and the
         // save creates the target.
         EXPECT_EQ(Slurp(dir(t) / "new.ini"), kSaved);
       }},
      {"read-only file",
       [&](IniFileTest& t) {
         fs::permissions(t.Write("[Config]\nMoveKey=1\n"),
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "mirsel.ini is read-only",
       [&](IniFileTest& t) {
         EXPECT_EQ(Slurp(dir(t) / "mirsel.ini"), "[Config]\nMoveKey=1\n");
         EXPECT_EQ(fs::status(dir(t) / "mirsel.ini").permissions(),
                   fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         // A refused save leaves the file's bytes and mode as they were, with no temporary beside
         // it.
         EXPECT_EQ(t.FolderEntries().size(), 1u);
       }},
      {"link to a read-only file",
       [&](IniFileTest& t) {
         fs::permissions(t.Write("[Config]\nMoveKey=1\n", "target.ini"), fs::perms::owner_read);
         fs::create_symlink("target.ini", dir(t) / "mirsel.ini");
       },
       "mirsel.ini is read-only",
       [&](IniFileTest& t) {
         // The read-only check looks at the file the link points to.
         EXPECT_EQ(Slurp(dir(t) / "target.ini"), "[Config]\nMoveKey=1\n");
         EXPECT_TRUE(fs::is_symlink(dir(t) / "mirsel.ini"));
       }},
      {"temporary files of killed saves",
       [&](IniFileTest& t) {
         t.Write("[Config]\nMoveKey=1\n");
         // Leftover files are named after the settings file plus ".tmp." and eight hex digits. Per
         // these cases, one a minute old is kept as possibly in use, and ones 11 or 60 minutes old
         // are removed.
         SetAge(t.Write("half", "mirsel.ini.tmp.0badc0de"), std::chrono::minutes(60));
         SetAge(t.Write("half", "mirsel.ini.tmp.0123abcd"), std::chrono::minutes(11));
         // A save running now in another program, and names that are not ours.
         SetAge(t.Write("busy", "mirsel.ini.tmp.89abcdef"), std::chrono::minutes(1));
         // Names that do not fit the pattern, or belong to another base file, are kept at any age.
         SetAge(t.Write("mine", "mirsel.ini.tmp.notes"), std::chrono::minutes(60));
         SetAge(t.Write("mine", "other.ini.tmp.0badc0de"), std::chrono::minutes(60));
       },
       nullptr,
       [&](IniFileTest& t) {
         std::vector<std::string> names = t.FolderEntries();
         std::sort(names.begin(), names.end());
         EXPECT_EQ(names,
                   (std::vector<std::string>{"mirsel.ini", "mirsel.ini.tmp.89abcdef",
                                             "mirsel.ini.tmp.notes", "other.ini.tmp.0badc0de"}));
         EXPECT_EQ(Slurp(dir(t) / "mirsel.ini"), kSaved);
       },
       false},
  };
  for (const SaveCase& c : cases) {
    if (c.posixOnly && !testing_support::PosixFiles) continue;
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder that its make function fills.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(*this);
    TIniFile ini(dir_ / "mirsel.ini");
    ASSERT_EQ(ini.LoadError(), "");
    ini.WriteInteger("Config", "MoveKey", 2);
    std::string error;
    // A case with no expected error must save; one with an error text must fail and report it.
    EXPECT_EQ(ini.UpdateFile(error), c.error == nullptr);
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
    }
    c.check(*this);
  }
}

}  // namespace
