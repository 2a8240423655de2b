#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "game/GameTitle.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/video/DGCarad.h"
#include "support/GameDriver.h"
#include "support/Ocr.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

using testing_support::TGameDriver;

uint32_t Luma(uint32_t C) {
  return ((C >> 16 & 0xFF) + (C >> 8 & 0xFF) + (C & 0xFF)) / 3;
}

TEST(TitleScreenTest, ShowsTheTitlePictureMenuAndVersion) {
  TGameDriver game;
  game.Frames(2);
  const auto picture = game.Form->DGCarad->ReadBackBuffer();
  const game::TGameTitle& title = *game.Main().Title;
  const platform::TDGTexture& font = *game.Main().PrintString->Texture;
  // "VER 0.42A" with its glyph tops at y = 460.
  EXPECT_EQ(testing_support::ReadLine(picture, font, 0, 460, 9), "VER 0.42A");

  // The title picture is added over the stars: nowhere darker than itself.
  const platform::TDGTexture& art = *title.Cells->GetTexture("Title", 0);
  int bright = 0, covered = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t texel = Luma(art.Pixels()[y * art.Width() + x]);
      if (texel < 128) continue;
      ++bright;
      covered += Luma(picture[y * 640 + x]) + 8 >= texel;
    }
  }
  EXPECT_GT(bright, 2000);
  EXPECT_GE(covered, bright * 99 / 100);

  // The four labels are opaque and cover what lies under them.
  int same = 0;
  for (int item = 0; item < 4; ++item) {
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 100; ++x) {
        const uint32_t texel = art.Pixels()[(320 + y) * art.Width() + 100 * item + x];
        const uint32_t pixel = picture[(330 + 30 * item + y) * 640 + 280 + x];
        same += (texel & 0xFFFFFF) == (pixel & 0xFFFFFF);
      }
    }
  }
  EXPECT_GE(same, 4 * 2000 * 98 / 100);
}

TEST(TitleScreenTest, TitleMusicIsHeard) {
  audio_fixture::TTempDir dir("title_audio");
  std::vector<int16_t> samples;
  {
    audio_fixture::TDiskCapture capture(dir.File("out.raw"));
    {
      TGameDriver game;
      // The synthesizer loads once the first picture is on screen; the tune
      // starts on a frame after that.
      game.Frame();
      for (int i = 0; i < 250 && !game.Form->KbgmPlayer->Playing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        game.Frame();
      }
      EXPECT_TRUE(game.Form->KbgmPlayer->Playing());
      std::this_thread::sleep_for(std::chrono::seconds(2));
      game.Frame();
    }
    samples = capture.Read();
  }
  int peak = 0;
  for (int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
  EXPECT_GT(samples.size(), 44100u);  // at least a second of sound
  EXPECT_GT(peak, 1000);
}

}  // namespace
