/*
 * Runs the real game form in-process on a fake clock and reads its back buffer through the game's
 * own bitmap font, checking the pause lines and the frame-rate display. It also starts the built
 * program in prepared folders: a missing font must end it with status 1 naming the file, and an
 * unreadable settings file must be named while the game still starts with default settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/video/DGCarad.h"
#include "support/GameFolder.h"
#include "support/Ocr.h"

namespace {

// Time moves only when RunFrames adds 16 ms or the game sleeps, and a sleep jumps straight to its
// due time, so frames never wait and runs repeat exactly.
class TFakeClock : public platform::TClock {
 public:
  uint32_t Now = 1000;
  uint32_t Milliseconds() const override { return Now; }
  void SleepUntil(uint32_t Due) override { Now = Due; }
};

// Runs frames of the real game through its idle handler.
void RunFrames(game::TMainForm& Form, TFakeClock& Clock, int Count) {
  for (int i = 0; i < Count; ++i) {
    Form.Application.ProcessMessages();
    // Each frame is 16 ms, so 70 frames span 1120 ms, enough for the rate to be counted over a
    // full second.
    Clock.Now += 16;
    bool done = true;
    Form.AppIdle(done);
  }
}

TEST(PauseScreenTest, F2ShowsThePauseLinesInTheBitmapFont) {
  testing_support::TGameFolder folder;
  TFakeClock clock;
  platform::TApplication application;
  game::TMainForm form(application, clock);
  RunFrames(form, clock, 3);
  // VK_F1 + 1 is F2, the key the expected pause line names.
  form.FormKeyDown(platform::VK_F1 + 1);
  // Two more frames let the pause take effect and be drawn before the buffer is read.
  RunFrames(form, clock, 2);
  ASSERT_TRUE(form.GameMain->Paused);
  const auto picture = form.DGCarad->ReadBackBuffer();
  const platform::TDGTexture& font = *form.GameMain->PrintString->Texture;
  EXPECT_EQ(testing_support::ReadLine(picture, font, 0, 0, 27), "PAUSE.. HIT F2 KEY TO START");
  EXPECT_EQ(testing_support::ReadLine(picture, font, 0, 30, 15), "ESC - GAME EXIT");
  EXPECT_EQ(testing_support::ReadLine(picture, font, 0, 110, 24), "F4  - WINDOW MODE CHANGE");
  // Something is printed there at all, and nothing of a mode below the lines.
  int lit = 0, litBelow = 0;
  // The 640 by 480 picture is split at row 130, below the three lines checked at rows 0, 30 and
  // 110.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The mask ignores the top byte, so any pixel with colour counts as lit.
      const bool on = (picture[y * 640 + x] & 0xFFFFFF) != 0;
      (y < 130 ? lit : litBelow) += on;
    }
  }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(litBelow, 0);
}

TEST(PauseScreenTest, F1ShowsTheFrameRateOnceTheGameRuns) {
  testing_support::TGameFolder folder;
  TFakeClock clock;
  platform::TApplication application;
  game::TMainForm form(application, clock);
  form.FormKeyDown(platform::VK_F1);
  RunFrames(form, clock, 70);  // over a second of frames: "62FPS"
  ASSERT_EQ(form.GameMain->Fps->Rate, 63);
  const auto picture = form.DGCarad->ReadBackBuffer();
  const platform::TDGTexture& font = *form.GameMain->PrintString->Texture;
  EXPECT_EQ(testing_support::ReadLine(picture, font, 0, 0, 6), "63FPS ");
}

// Runs the built program in Folder and returns its exit status and stderr.
int RunGame(const std::filesystem::path& Folder, std::string& Stderr,
            const std::string& Options = "") {
  // The offscreen video and dummy audio drivers let the program run with no display or sound
  // device. 2>&1 sends stderr into the pipe, so Stderr also holds stdout.
  const std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen " +
                              "SDL_AUDIODRIVER=dummy '" + MIRSEL_RUN_DIR + "/mirsel' " + Options +
                              " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) Stderr += buffer.data();
  const int status = pclose(pipe);
  // A program killed by a signal returns -1, which never matches the expected 0 or 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameProgramTest, MissingFontEndsWithStatusOneNamingTheFile) {
  testing_support::TGameFolder folder("", false);
  // Every bitmap but the font is there.
  std::filesystem::create_directory(folder.Root / "image");
  // Every built bitmap except character.bmp is linked in, so the font is the only thing missing.
  for (const auto& entry : std::filesystem::directory_iterator(MIRSEL_RUN_DIR "/image")) {
    if (entry.path().filename() != "character.bmp") {
      std::filesystem::create_symlink(entry.path(),
                                      folder.Root / "image" / entry.path().filename());
    }
  }
  std::string output;
  EXPECT_EQ(RunGame(folder.Root, output), 1);
  EXPECT_NE(output.find("image/character.bmp"), std::string::npos) << output;
}

TEST(GameProgramTest, UnreadableSettingsFileIsNamedAndTheGameStartsWithDefaults) {
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>>
      cases = {
          {"a folder", [](const auto& File) { std::filesystem::create_directory(File); }},
          {"a pipe", [](const auto& File) { ASSERT_EQ(mkfifo(File.c_str(), 0644), 0); }},
          {"a link to a device",
           [](const auto& File) { std::filesystem::create_symlink("/dev/zero", File); }},
      };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    testing_support::TGameFolder folder;
    make(folder.Root / "mirsel.ini");
    std::string output;
    // The game must get through 30 headless frames and exit with 0 despite the bad settings file.
    EXPECT_EQ(RunGame(folder.Root, output, "--headless --frames 30"), 0);
    EXPECT_NE(output.find("mirsel.ini"), std::string::npos) << output;
    EXPECT_NE(output.find("starting with the default settings"), std::string::npos) << output;
  }
}

}  // namespace
