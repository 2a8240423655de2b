#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/Application.h"
#include "platform/DGCarad.h"
#include "support/GameFolder.h"

namespace {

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
    Clock.Now += 16;
    bool done = true;
    Form.AppIdle(done);
  }
}

constexpr char FontChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?0123456789-._/";

// How many pixels of a glyph cell disagree between the font (opaque, bright
// texel) and the picture (bright pixel) at (X, Y).
int GlyphMismatches(const std::vector<uint32_t>& Picture, const platform::TDGTexture& Font,
                    int Cell, int X, int Y) {
  const int cellX = Cell % 14 * 14, cellY = Cell / 14 * 20;
  int mismatches = 0;
  for (int dy = 0; dy < 20; ++dy) {
    for (int dx = 0; dx < 14; ++dx) {
      const uint32_t texel = Font.Pixels()[(cellY + dy) * Font.Width() + cellX + dx];
      const bool ink = (texel >> 24) != 0 && (texel & 0xFF) > 128;
      const uint32_t pixel = Picture[(Y + dy) * platform::BackBufferWidth + X + dx];
      mismatches += ink != ((pixel & 0xFF) > 128);
    }
  }
  return mismatches;
}

// Reads the picture back as text: for each place of a line of Length
// characters at (X, Y), the glyph of the font that fits best, or a space
// where nothing is drawn.
std::string ReadLine(const std::vector<uint32_t>& Picture, const platform::TDGTexture& Font, int X,
                     int Y, int Length) {
  std::string text;
  for (int i = 0; i < Length; ++i) {
    int best = -1, bestMismatches = 0;
    int lit = 0;
    for (int dy = 0; dy < 20; ++dy) {
      for (int dx = 0; dx < 14; ++dx) {
        lit += (Picture[(Y + dy) * platform::BackBufferWidth + X + i * 14 + dx] & 0xFF) > 128;
      }
    }
    if (lit == 0) {
      text += ' ';
      continue;
    }
    for (int cell = 0; cell < 42; ++cell) {
      const int mismatches = GlyphMismatches(Picture, Font, cell, X + i * 14, Y);
      if (best < 0 || mismatches < bestMismatches) {
        best = cell;
        bestMismatches = mismatches;
      }
    }
    text += FontChars[best];
  }
  return text;
}

TEST(PauseScreenTest, F2ShowsThePauseLinesInTheBitmapFont) {
  testing_support::TGameFolder folder;
  TFakeClock clock;
  platform::TApplication application;
  game::TMainForm form(application, clock);
  RunFrames(form, clock, 3);
  form.FormKeyDown(platform::VK_F1 + 1);
  RunFrames(form, clock, 2);
  ASSERT_TRUE(form.GameMain->Paused);
  const auto picture = form.DGCarad->ReadBackBuffer();
  const platform::TDGTexture& font = *form.GameMain->PrintString->Texture;
  EXPECT_EQ(ReadLine(picture, font, 0, 0, 27), "PAUSE.. HIT F2 KEY TO START");
  EXPECT_EQ(ReadLine(picture, font, 0, 30, 15), "ESC - GAME EXIT");
  EXPECT_EQ(ReadLine(picture, font, 0, 110, 24), "F4  - WINDOW MODE CHANGE");
  // Something is printed there at all, and nothing of a mode below the lines.
  int lit = 0, litBelow = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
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
  EXPECT_EQ(ReadLine(picture, font, 0, 0, 6), "63FPS ");
}

// Runs the built program in Folder and returns its exit status and stderr.
int RunGame(const std::filesystem::path& Folder, std::string& Stderr) {
  const std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen " +
                              "SDL_AUDIODRIVER=dummy '" + MIRSEL_RUN_DIR + "/mirsel' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) Stderr += buffer.data();
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameProgramTest, MissingFontEndsWithStatusOneNamingTheFile) {
  testing_support::TGameFolder folder("", false);
  std::filesystem::create_directory(folder.Root / "image");
  std::string output;
  EXPECT_EQ(RunGame(folder.Root, output), 1);
  EXPECT_NE(output.find("image/character.bmp"), std::string::npos) << output;
}

TEST(GameProgramTest, UnreadableSettingsFileEndsWithStatusOne) {
  testing_support::TGameFolder folder;
  std::filesystem::create_directory(folder.Root / "mirsel.ini");  // a folder cannot be read
  std::string output;
  EXPECT_EQ(RunGame(folder.Root, output), 1);
  EXPECT_NE(output.find("mirsel.ini"), std::string::npos) << output;
}

}  // namespace
