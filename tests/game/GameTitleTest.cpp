/*
 * These tests run the title screen through TGameDriver. The driver steps frames, feeds keys, mouse
 * buttons and function keys, and lists the polygons queued for a named cell. The checks cover the
 * star field's first draws and its drift, the title flash, cursor moves from held keys and from
 * sub-frame taps, the sounds the device really plays, what each item decides, and what survives a
 * trip into a battle and back.
 */
#include "game/GameTitle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "game/GameBattle.h"
#include "platform/system/Extended.h"
#include "platform/system/Random.h"
#include "support/GameDriver.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

using testing_support::TGameDriver;

// The title object is still reachable after the mode changes to battle.
game::TGameTitle& Title(TGameDriver& Game) {
  return *Game.Main().Title;
}

// Width of a queued quad on the screen.
float Width(const platform::TSXPolygon& P) {
  return P.Vertices[1].X - P.Vertices[0].X;
}

TEST(GameTitleTest, FirstStarFieldComesFromTheGeneratorsStartingState) {
  TGameDriver game;
  // What a fresh generator gives for the 64 stars, in the order of the draws.
  platform::TRandomGenerator fresh(platform::InitialRandSeed);
  // Each star takes three draws in turn: x, then y, then kind. Below(660) - 10 spans -10 to 649.
  for (int i = 0; i < game::TGameTitle::StarCount; ++i) {
    const float x = static_cast<float>(fresh.Below(660) - 10);
    const float y = static_cast<float>(fresh.Below(500) - 10);
    const int32_t kind = fresh.Below(4);
    EXPECT_EQ(Title(game).Stars[i].X, x) << i;
    EXPECT_EQ(Title(game).Stars[i].Y, y) << i;
    EXPECT_EQ(Title(game).StarKinds[i], kind) << i;
  }
  // The game seeds the generator only afterwards.
  EXPECT_NE(platform::RandSeed(), fresh.State());
}

TEST(GameTitleTest, StarsDriftTwentyPixelsAFrameAndWrap) {
  TGameDriver game;
  game.Frames(300);  // the drift direction has turned by 27 degrees
  const auto before = Title(game).Stars;
  // The step angle comes from the clock count before the frame, with one full turn every 4000
  // counts.
  const platform::Extended a = Title(game).Clock->Count * platform::TwoPi / 4000;
  game.Frame();
  for (int i = 0; i < game::TGameTitle::StarCount; ++i) {
    float x = static_cast<float>(before[i].X + platform::Cos(a) * 20);
    float y = static_cast<float>(before[i].Y + platform::Sin(a) * 20);
    // A star that leaves the band comes back one band width further on: for example, x = -12
    // becomes 648.
    if (x < -10)
      x += 660;
    else if (x > 649)
      x -= 660;
    if (y < -10)
      y += 500;
    else if (y > 489)
      y -= 500;
    EXPECT_FLOAT_EQ(Title(game).Stars[i].X, x) << i;
    EXPECT_FLOAT_EQ(Title(game).Stars[i].Y, y) << i;
    EXPECT_GE(y, -10);
    EXPECT_LE(y, 489);
  }
  EXPECT_EQ(game.Drawn(*Title(game).Cells, "Star", 0).size() +
                game.Drawn(*Title(game).Cells, "Star", 1).size() +
                game.Drawn(*Title(game).Cells, "Star", 2).size() +
                game.Drawn(*Title(game).Cells, "Star", 3).size(),
            64u);
}

TEST(GameTitleTest, TitleFlashesInFrames184To199Of200AndF3RestartsIt) {
  TGameDriver game;
  // A frame counts as a flash when the title is drawn twice. The b-th flash frame (0 to 15) is 640
  // × (1 + b/100) wide with alpha 255 − 16b, so the last one is 736 wide at alpha 15.
  const auto flashes = [&game](int Frames) {
    std::vector<int> at;
    for (int frame = 1; frame <= Frames; ++frame) {
      game.Frame();
      const auto titles = game.Drawn(*Title(game).Cells, "Title", 0);
      if (titles.size() == 2) {
        const int b = static_cast<int>(at.size()) % 16;
        EXPECT_NEAR(Width(titles[1]), 640 * (1 + b / 100.0f), 1e-3) << frame;
        EXPECT_EQ(titles[1].Vertices[0].Diffuse >> 24, 255u - 16u * b) << frame;
        EXPECT_EQ(titles[1].Blend, 1);
        at.push_back(frame);
      }
    }
    return at;
  };
  std::vector<int> expected;
  for (int frame = 184; frame <= 199; ++frame) expected.push_back(frame);
  for (int frame = 384; frame <= 399; ++frame) expected.push_back(frame);
  EXPECT_EQ(flashes(400), expected);
  game.Frames(50);
  // After 450 frames the cycle is 50 frames in. F3 restarts it, so the next 200 frames flash at
  // 184 to 199 again.
  game.FunctionKey(SDLK_F3);
  game.Frame();  // F3 is acted on at the end of this frame
  expected.resize(16);
  EXPECT_EQ(flashes(200), expected);
}

TEST(GameTitleTest, CursorMovesOneItemPerPushAndWraps) {
  TGameDriver game;
  game.Frame();
  std::vector<int32_t> items;
  // The cursor moves on the press, not while the key is held: six held frames still give one step,
  // and item 3 wraps to 0.
  for (int push = 0; push < 4; ++push) {
    game.Key(SDL_SCANCODE_DOWN, true);
    game.Frames(6);  // held: no repeat
    items.push_back(Title(game).Cursor);
    game.Key(SDL_SCANCODE_DOWN, false);
    game.Frame();
  }
  EXPECT_EQ(items, (std::vector<int32_t>{1, 2, 3, 0}));
  game.Key(SDL_SCANCODE_UP, true);
  game.Frame();
  EXPECT_EQ(Title(game).Cursor, 3);
}

// Taps shorter than a frame (remote desktops, on-screen keyboards, a busy
// machine): each one is seen, two of them in one frame as two pushes.
TEST(GameTitleTest, TapsBetweenTwoFramesMoveTheCursorAndDecide) {
  TGameDriver game;
  game.Frame();
  game.Key(SDL_SCANCODE_DOWN, true);
  game.Key(SDL_SCANCODE_DOWN, false);
  game.Frame();
  EXPECT_EQ(Title(game).Cursor, 1);
  // Two taps between the same pair of frames count as two pushes, moving the cursor from 1 to 3.
  for (int tap = 0; tap < 2; ++tap) {
    game.Key(SDL_SCANCODE_DOWN, true);
    game.Key(SDL_SCANCODE_DOWN, false);
  }
  game.Frames(5);
  EXPECT_EQ(Title(game).Cursor, 3);
  game.Key(SDL_SCANCODE_UP, true);
  game.Key(SDL_SCANCODE_UP, false);
  game.Frames(3);
  EXPECT_EQ(Title(game).Cursor, 2) << "one tap, one item";
  game.Mouse(SDL_BUTTON_LEFT, true);
  game.Mouse(SDL_BUTTON_LEFT, false);
  game.Frame();
  EXPECT_EQ(game.Main().Mode, game::ModeTitle) << "item 2 has no function";
  game.Key(SDL_SCANCODE_UP, true);
  game.Key(SDL_SCANCODE_UP, false);
  game.Frame();
  game.Mouse(SDL_BUTTON_LEFT, true);
  game.Mouse(SDL_BUTTON_LEFT, false);
  game.Frame();
  EXPECT_EQ(game.Main().Mode, game::ModeBattle);
  EXPECT_EQ(game.Main().Battle->GameType, 1);
}

// Sounds are counted in what the sound device really played: the onsets of
// the select and decide sounds in a capture of the output.
TEST(GameTitleTest, EachPushSoundsOnceAndTheDecisionSoundsToo) {
  audio_fixture::TTempDir folder("title_sounds");
  const std::string file = (folder.Path / "out.raw").string();
  std::vector<int16_t> samples;
  {
    audio_fixture::TDiskCapture capture(file);
    {
      TGameDriver game("", false);
      game.Frame();
      for (int push = 0; push < 4; ++push) {
        game.Key(SDL_SCANCODE_DOWN, true);
        game.Frames(6);
        // The pause lets each select sound end in quiet, so that the onsets stay apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        game.Key(SDL_SCANCODE_DOWN, false);
        game.Frame();
      }
      game.Mouse(SDL_BUTTON_LEFT, true);
      game.Frame();  // decides item 0; the battle has not run a frame yet
      ASSERT_EQ(game.Main().Mode, game::ModeBattle);
      // This keeps the game alive while the decide sound plays; the game is destroyed before the
      // capture is read.
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    samples = capture.Read();
  }
  // An onset is a loud 10 ms window after at least 50 ms of quiet.
  int onsets = 0, quiet = 5;
  // The quiet counter starts at 5, so a sound at the very start counts. A window peaking above 300
  // is an onset only after five quiet 10 ms windows.
  for (int peak : audio_fixture::Envelope(samples, 10)) {
    if (peak <= 300) {
      ++quiet;
      continue;
    }
    onsets += quiet >= 5;
    quiet = 0;
  }
  EXPECT_EQ(onsets, 5);
}

TEST(GameTitleTest, DecisionsByItemAndTheShotOnlyMarker) {
  struct TCase {
    int32_t Item;
    bool RightHeld;
    uint8_t Mode;
    bool Marker;
    bool Ends;
  };
  // Only item 0 is tried with the right button held while unmarked, which shows the marker and
  // sets ShotOnly. Item 2 stays on the title, item 3 terminates the application, and GameType
  // equals the item.
  const TCase cases[] = {
      {0, true, game::ModeBattle, true, false},
      {1, false, game::ModeBattle, false, false},
      {2, true, game::ModeTitle, false, false},
      {3, true, game::ModeEnd, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    TGameDriver game;
    for (int i = 0; i < c.Item; ++i) {
      game.Key(SDL_SCANCODE_DOWN, true);
      game.Frame();
      game.Key(SDL_SCANCODE_DOWN, false);
      game.Frame();
    }
    if (c.RightHeld) game.Mouse(SDL_BUTTON_RIGHT, true);
    game.Frame();
    EXPECT_EQ(game.Drawn(*Title(game).Cells, "ShotOnly", 0).size(), c.Marker ? 1u : 0u);
    game.Mouse(SDL_BUTTON_LEFT, true);
    game.Frame();
    EXPECT_EQ(game.Main().Mode, c.Mode);
    EXPECT_EQ(game.Application.Terminated(), c.Ends);
    if (c.Mode == game::ModeBattle) {
      EXPECT_EQ(game.Main().Battle->GameType, c.Item);
      EXPECT_EQ(game.Main().Battle->ShotOnly, c.RightHeld);
    }
  }
}

TEST(GameTitleTest, BackFromABattleTheCursorAndStarsAreWhereTheyWere) {
  TGameDriver game;
  game.Key(SDL_SCANCODE_DOWN, true);
  game.Frame();
  game.Key(SDL_SCANCODE_DOWN, false);
  game.Mouse(SDL_BUTTON_LEFT, true);
  game.Frame();
  ASSERT_EQ(game.Main().Mode, game::ModeBattle);
  // These are the stars as the battle starts; the title must not move them while it is away.
  const auto stars = Title(game).Stars;
  game.Mouse(SDL_BUTTON_LEFT, false);
  game.Frames(3);
  game.FunctionKey(SDLK_F3);
  game.Frame();
  EXPECT_EQ(game.Main().Mode, game::ModeTitle);
  // The cursor and the stars come back as they were, but the title's clock count restarts from 0.
  EXPECT_EQ(Title(game).Cursor, 1);
  EXPECT_EQ(Title(game).Stars[5].X, stars[5].X);
  EXPECT_EQ(Title(game).Clock->Count, 0u);
}

}  // namespace
