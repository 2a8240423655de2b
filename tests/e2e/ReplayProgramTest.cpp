// The game program's replays, headless runs and screenshots, run as a player
// or a script would run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>

#include "run/ReplayFile.h"
#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Shell;
using testing_support::TResult;

const std::string Game = MIRSEL_RUN_DIR "/mirsel";

// The game started from another folder, as a player might.
TResult Mirsel(const std::string& Arguments) {
  return Shell("cd '" + fs::temp_directory_path().string() + "' && " + Game + " " + Arguments);
}

class ReplayProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    Dir =
        fs::temp_directory_path() / ("mirsel_replay_e2e_" + std::to_string(std::random_device()()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string File(const char* Name) const { return (Dir / Name).string(); }

  std::vector<uint8_t> Read(const std::string& Name) const {
    std::ifstream in(Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const {
    std::ofstream(File(Name.c_str()), std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
  }

  // A player's input for Frames frames: a click on the title's first item,
  // then a battle of flying, steering the sight in circles and firing.
  static run::TReplay ScriptedBattle(uint32_t Frames) {
    run::TReplay script;
    script.Seed = 20260101;
    for (uint32_t i = 0; i < Frames; ++i) {
      run::TFrameInput in;
      in.MouseLeft = i == 3 || (i > 30 && i % 50 < 40);
      const double a = i * 0.05;
      in.MouseX = static_cast<int32_t>(std::lround(12 * std::cos(a)));
      in.MouseY = static_cast<int32_t>(std::lround(12 * std::sin(a)));
      // Still on the title, the pad would move the menu's cursor.
      if (i > 10) {
        in.Pads[0].X = static_cast<int32_t>(i / 60 % 3) - 1;
        in.Pads[0].Y = static_cast<int32_t>(i / 90 % 3) - 1;
      }
      script.Frames.push_back(in);
    }
    return script;
  }

  // The script played headless and recorded again, with its checksums. The
  // script has no end record, so its replay is not verified (status 1); the
  // recording made of it is whole.
  std::string RecordedBattle(uint32_t Frames) {
    Write("script.mrp", run::SerializeReplay(ScriptedBattle(Frames)));
    const TResult recorded =
        Mirsel("--headless --replay " + File("script.mrp") + " --record " + File("battle.mrp"));
    EXPECT_EQ(recorded.Status, 1) << recorded.Output;
    EXPECT_NE(recorded.Output.find("(the recording was cut short"), std::string::npos)
        << recorded.Output;
    return File("battle.mrp");
  }

  fs::path Dir;
};

TEST_F(ReplayProgramTest, ARecordedBattleReplaysIdenticallyHeadless) {
  const std::string battle = RecordedBattle(900);
  const auto loaded = run::LoadReplay(battle);
  ASSERT_TRUE(std::holds_alternative<run::TReplay>(loaded));
  const run::TReplay& replay = std::get<run::TReplay>(loaded);
  EXPECT_EQ(replay.Frames.size(), 900u);
  EXPECT_EQ(replay.Checksums.size(), 16u);  // every 60 frames, and the end's
  EXPECT_TRUE(replay.Ended);

  const TResult played = Mirsel("--headless --replay " + battle + " --stats");
  EXPECT_EQ(played.Status, 0) << played.Output;
  EXPECT_NE(played.Output.find("replayed 900 of 900 frames, 16 checksums matched"),
            std::string::npos)
      << played.Output;
  EXPECT_NE(played.Output.find("frames: 900"), std::string::npos) << played.Output;
  EXPECT_EQ(played.Output.find("peak enemies: 0\n"), std::string::npos) << "a battle was fought";
}

// As a file manager starts the game on a recording opened with it: the file alone.
TEST_F(ReplayProgramTest, ARecordingGivenAloneIsReplayedInTheWindow) {
  const std::string battle = RecordedBattle(120);
  const TResult played =
      Shell("cd '" + fs::temp_directory_path().string() +
            "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Game + " " + battle);
  EXPECT_EQ(played.Status, 0) << played.Output;
  EXPECT_NE(played.Output.find("replayed 120 of 120 frames"), std::string::npos) << played.Output;
}

TEST_F(ReplayProgramTest, AReplayThatDivergesStopsNamingTheFrame) {
  const std::string battle = RecordedBattle(400);
  auto replay = std::get<run::TReplay>(run::LoadReplay(battle));
  // The fire button let go on frame 200, which the recorded run held.
  replay.Frames[199].MouseLeft = !replay.Frames[199].MouseLeft;
  Write("changed.mrp", run::SerializeReplay(replay));
  const TResult played = Mirsel("--headless --replay " + File("changed.mrp"));
  EXPECT_EQ(played.Status, 1) << played.Output;
  EXPECT_NE(played.Output.find("replay diverged at frame 240"), std::string::npos) << played.Output;
}

TEST_F(ReplayProgramTest, AReplayWhoseGameEndsBeforeItsLastFrameIsNotVerified) {
  // The title's exit item chosen on frame 90 of 200: three pushes down, then fire.
  run::TReplay script;
  script.Frames.resize(200);
  for (const size_t down : {60, 70, 80}) script.Frames[down].Pads[0].Y = 1;
  for (size_t i = 90; i < script.Frames.size(); ++i) script.Frames[i].MouseLeft = true;
  script.Ended = true;
  Write("quit.mrp", run::SerializeReplay(script));
  const TResult quit = Mirsel("--headless --replay " + File("quit.mrp"));
  EXPECT_EQ(quit.Status, 1) << quit.Output;
  EXPECT_NE(quit.Output.find("replayed 91 of 200 frames, 0 checksums matched (stopped before the "
                             "end)"),
            std::string::npos)
      << quit.Output;
  // Stopped where asked, a replay has done what it should.
  const TResult asked = Mirsel("--headless --frames 50 --replay " + File("quit.mrp"));
  EXPECT_EQ(asked.Status, 0) << asked.Output;
  EXPECT_NE(asked.Output.find("replayed 50 of 200 frames"), std::string::npos) << asked.Output;
}

TEST_F(ReplayProgramTest, BrokenReplayFilesEndWithStatusTwo) {
  const std::string battle = RecordedBattle(120);
  std::ifstream in(battle, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto truncated = bytes;
  truncated.resize(20);  // in the header: not even the seed is whole
  Write("truncated.mrp", truncated);
  auto newer = bytes;
  newer[8] = 9;
  Write("newer.mrp", newer);
  auto flipped = bytes;
  flipped[200] ^= 0x10;
  Write("flipped.mrp", flipped);
  Write("empty.mrp", {});
  struct TCase {
    std::string File;
    const char* Message;
  };
  for (const TCase& c :
       {TCase{File("missing.mrp"), "cannot open"}, TCase{File("truncated.mrp"), "truncated"},
        TCase{File("newer.mrp"), "newer MIRSEL"}, TCase{File("flipped.mrp"), "corrupted"},
        TCase{File("empty.mrp"), "not a MIRSEL replay"}}) {
    for (const char* mode : {"--headless ", ""}) {
      const TResult played = Mirsel(std::string(mode) + "--replay " + c.File);
      EXPECT_EQ(played.Status, 2) << c.File << ": " << played.Output;
      EXPECT_NE(played.Output.find(c.Message), std::string::npos) << played.Output;
    }
  }
}

TEST_F(ReplayProgramTest, ReplayFilesKeepWhatTheyHoldWhateverGoesWrong) {
  const std::string battle = RecordedBattle(300);
  const std::vector<uint8_t> recorded = Read(battle);
  Write("kept.mrp", recorded);
  auto cut = recorded;
  cut.resize(cut.size() - 7);  // in the end record
  Write("cut.mrp", cut);
  // A game folder whose title picture is broken: the game cannot start.
  fs::create_directories(Dir / "broken" / "image");
  for (const char* folder : {"sound", "music"})
    fs::create_directory_symlink(fs::path(MIRSEL_RUN_DIR) / folder, Dir / "broken" / folder);
  for (const auto& entry : fs::directory_iterator(fs::path(MIRSEL_RUN_DIR) / "image"))
    fs::create_symlink(entry.path(), Dir / "broken" / "image" / entry.path().filename());
  fs::remove(Dir / "broken" / "image" / "title.bmp");
  Write("broken/image/title.bmp", {'B', 'M', 1, 2, 3});
  const std::string inBroken = "cd '" + File("broken") + "' && ";
  // A size limit of 4 KiB for every file the game writes, as a full disk would.
  const std::string fullDisk = "ulimit -f 4 && ";

  struct TCase {
    const char* Name;
    std::string Command;
    int Status;
    const char* Message;
  };
  const TCase cases[] = {
      {"a failed start keeps the older replay",
       inBroken + Game + " --headless --frames 10 --record " + File("kept.mrp"), 1,
       "cannot load bitmap image/title.bmp"},
      {"a cut last record plays up to it, but the replay is not verified whole",
       Game + " --headless --replay " + File("cut.mrp"), 1,
       "replayed 300 of 300 frames, 5 checksums matched (the recording was cut short"},
      {"a folder is not a replay", Game + " --headless --replay " + Dir.string(), 2,
       "is a directory"},
      {"nor a place to record", Game + " --headless --frames 5 --record " + Dir.string(), 1,
       "is a directory"},
      {"a full disk stops the recording, not the game",
       fullDisk + Game + " --headless --frames 600 --stats --record " + File("full.mrp") +
           " --screenshot 300:" + File("full.png"),
       1, "cannot write: File too large; the recording stops after "},
      {"what it recorded plays", Game + " --headless --replay " + File("full.mrp"), 1,
       "(the recording was cut short"},
  };
  for (const TCase& c : cases) {
    const TResult result = Shell(c.Command);
    EXPECT_EQ(result.Status, c.Status) << c.Name << ": " << result.Output;
    EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Name << ": " << result.Output;
  }
  EXPECT_EQ(Read(File("kept.mrp")), recorded);
  // The limit fell inside a record, which was taken back.
  const auto full = run::LoadReplay(File("full.mrp"));
  ASSERT_TRUE(std::holds_alternative<run::TReplay>(full));
  EXPECT_GT(std::get<run::TReplay>(full).Frames.size(), 60u);
  EXPECT_FALSE(std::get<run::TReplay>(full).CutShort);
  const TResult played = Shell(fullDisk + Game + " --headless --frames 600 --stats --record " +
                               File("full.mrp") + " 2>/dev/null");
  EXPECT_NE(played.Output.find("frames: 600"), std::string::npos) << played.Output;
  EXPECT_FALSE(fs::exists(File("full.png"))) << "a picture that did not fit left a file";
  // Nothing but what the cases wrote is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"battle.mrp", "broken", "cut.mrp", "full.mrp",
                                             "kept.mrp", "script.mrp"}));
}

// What can go wrong with a recording's name is found before the run, which
// would otherwise be played to its end for nothing (these runs never end by
// themselves); a link is followed to the file it leads to.
TEST_F(ReplayProgramTest, RecordingsAreCheckedBeforeTheRunAndFollowLinks) {
  const std::string endless = "timeout 60 " + Game + " --headless --frames 100000000 --record ";
  const std::string tooLong = File(std::string(256, 'n').c_str());
  const TResult refused = Shell(endless + tooLong);
  EXPECT_EQ(refused.Status, 1) << refused.Output;
  EXPECT_EQ(refused.Output, "mirsel: " + tooLong + ": cannot create: File name too long\n");

  // The longest name there is still takes a recording.
  const std::string longest = File(std::string(255, 'm').c_str());
  fs::create_directory(Dir / "real");
  fs::create_symlink("real/battle.mrp", Dir / "link.mrp");
  for (const std::string& file : {longest, File("link.mrp")}) {
    const TResult recorded = Mirsel("--headless --frames 30 --record " + file);
    EXPECT_EQ(recorded.Status, 0) << file << ": " << recorded.Output;
  }
  EXPECT_TRUE(std::holds_alternative<run::TReplay>(run::LoadReplay(longest)));
  EXPECT_TRUE(fs::is_symlink(Dir / "link.mrp"));
  const auto loaded = run::LoadReplay(Dir / "real" / "battle.mrp");
  ASSERT_TRUE(std::holds_alternative<run::TReplay>(loaded));
  EXPECT_EQ(std::get<run::TReplay>(loaded).Frames.size(), 30u);
}

// Figures that never reach standard output are a failed run; a headless run
// has no window whose size to complain about.
TEST_F(ReplayProgramTest, AHeadlessRunSaysWhatWentWrongAndNothingElse) {
  fs::create_directories(Dir / "game");
  for (const char* folder : {"image", "sound", "music"})
    fs::create_directory_symlink(fs::path(MIRSEL_RUN_DIR) / folder, Dir / "game" / folder);
  std::ofstream(Dir / "game" / "mirsel.ini")
      << "[Config]\nWindowSizeX=100000\nWindowSizeY=100000\n";
  const TResult full =
      Shell("cd '" + File("game") + "' && (" + Game + " --headless --frames 5 --stats >/dev/full)");
  EXPECT_EQ(full.Status, 1) << full.Output;
  EXPECT_EQ(full.Output, "mirsel: cannot write to standard output: No space left on device\n");
  const TResult stats =
      Shell("cd '" + File("game") + "' && " + Game + " --headless --frames 5 --stats");
  EXPECT_EQ(stats.Status, 0) << stats.Output;
  EXPECT_EQ(stats.Output.rfind("frames: 5\n", 0), 0u) << stats.Output;
}

TEST_F(ReplayProgramTest, AHangUpOrAQuitEndsARecordedRunInOrder) {
  for (const char* signal : {"HUP", "QUIT", "TERM"}) {
    const std::string file = File((std::string(signal) + ".mrp").c_str());
    // A shell starts background jobs with SIGQUIT ignored; a terminal's would not be.
    const TResult run = Shell("(exec env --default-signal=QUIT " + Game +
                              " --headless --frames 100000000 --record " + file +
                              ") & pid=$!; sleep 1; kill -" + signal + " $pid; wait $pid");
    EXPECT_EQ(run.Status, 0) << signal << ": " << run.Output;
    const auto loaded = run::LoadReplay(file);
    ASSERT_TRUE(std::holds_alternative<run::TReplay>(loaded))
        << signal << ": " << std::get<run::TReplayError>(loaded).Message;
    EXPECT_TRUE(std::get<run::TReplay>(loaded).Ended) << signal;
  }
}

TEST_F(ReplayProgramTest, WithoutADisplayTheGameSaysSoAndEnds) {
  // A login session has a runtime folder; without one Wayland's library
  // complains by itself before the game can.
  fs::create_directories(Dir / "runtime");
  fs::permissions(Dir / "runtime", fs::perms::owner_all);
  const std::string noDriver =
      "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + File("runtime") + " ";
  for (const std::string& display : {std::string("-u DISPLAY"), std::string("DISPLAY=:9973")}) {
    const TResult run =
        Shell(noDriver + "timeout 20 env " + display + " " + Game + " --record " + File("x.mrp"));
    EXPECT_EQ(run.Status, 1) << display << ": " << run.Output;
    EXPECT_EQ(run.Output, "mirsel: no display: set DISPLAY, or use --headless\n") << display;
    EXPECT_FALSE(fs::exists(File("x.mrp")));
  }
}

TEST_F(ReplayProgramTest, ScreenshotsAreWrittenAtTheirFrames) {
  const TResult run = Mirsel("--headless --frames 30 --screenshot 1:" + File("first.png") +
                             " --screenshot=30:" + File("last.png"));
  EXPECT_EQ(run.Status, 0) << run.Output;
  for (const char* name : {"first.png", "last.png"}) {
    std::ifstream png(File(name), std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << name;
  }
  const TResult unwritable = Mirsel("--headless --frames 3 --screenshot 2:/nonexistent/dir/x.png");
  EXPECT_EQ(unwritable.Status, 1) << unwritable.Output;
  EXPECT_NE(unwritable.Output.find("cannot write the screenshot"), std::string::npos);
}

// A headless run draws its pictures only when it saves one: the game must
// play the same either way, and the picture saved must be the battle's.
TEST_F(ReplayProgramTest, AHeadlessRunPlaysAlikeWhetherItDrawsPicturesOrNot) {
  const std::string unseen = RecordedBattle(300);
  Write("script.mrp", run::SerializeReplay(ScriptedBattle(300)));
  const TResult drawn = Mirsel("--headless --replay " + File("script.mrp") + " --record " +
                               File("drawn.mrp") + " --screenshot 300:" + File("recorded.png"));
  EXPECT_EQ(drawn.Status, 1) << drawn.Output;  // the script has no end record
  EXPECT_EQ(Read(unseen), Read(File("drawn.mrp"))) << "the same states, frame for frame";

  const TResult replayed =
      Mirsel("--headless --replay " + unseen + " --screenshot 300:" + File("replayed.png"));
  EXPECT_EQ(replayed.Status, 0) << replayed.Output;
  EXPECT_NE(replayed.Output.find("300 of 300 frames, 6 checksums matched"), std::string::npos)
      << replayed.Output;
  const std::vector<uint8_t> picture = Read(File("replayed.png"));
  EXPECT_EQ(picture, Read(File("recorded.png")));
  // A picture never drawn is black: a few hundred bytes of PNG.
  EXPECT_GT(picture.size(), 20000u);
}

TEST_F(ReplayProgramTest, ARecordingIsReadableWhileTheGameStillRuns) {
  // Killed hard in the middle of its run, the game leaves every frame so far.
  // The kill comes once the file holds some hundred frames (about 20 bytes
  // each), however long a loaded machine takes to start the game.
  const std::string file = File("killed.mrp");
  Shell(
      "(exec " + Game + " --headless --frames 100000000 --record " + file +
      ") & pid=$!; for i in $(seq 600); do [ \"$(stat -c %s " + file +
      " 2>/dev/null || echo 0)\" -gt 3000 ] && break; sleep 0.1; done; kill -KILL $pid; wait $pid");
  const auto loaded = run::LoadReplay(file);
  ASSERT_TRUE(std::holds_alternative<run::TReplay>(loaded))
      << std::get<run::TReplayError>(loaded).Message;
  EXPECT_GT(std::get<run::TReplay>(loaded).Frames.size(), 60u);
  EXPECT_FALSE(std::get<run::TReplay>(loaded).Ended);
}

TEST_F(ReplayProgramTest, ABattleReplaysInARealWindowAsItDoesHeadless) {
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
  const std::string battle = RecordedBattle(300);
  // The player's own renderer (GL, through Mesa here). Mesa's driver leaks a
  // little when SDL unloads it, which a sanitizer build must not count.
  const TResult played = Shell(
      "xvfb-run -a -s '-screen 0 1024x768x24' env -u SDL_RENDER_DRIVER "
      "-u SDL_FRAMEBUFFER_ACCELERATION SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " +
      Game + " --replay " + battle);
  EXPECT_EQ(played.Status, 0) << played.Output;
  EXPECT_NE(played.Output.find("replayed 300 of 300 frames, 6 checksums matched"),
            std::string::npos)
      << played.Output;
}

}  // namespace
