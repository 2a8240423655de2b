/*
 * Each test writes a settings text into a fresh folder through TGameFolder, builds a TMainForm on
 * a real clock and application, and reads back what the form's parts took from it: display format,
 * filter, window mode and size, move keys, sound volumes and gamepad aim. Each case builds its own
 * folder and form, so nothing carries from one case to the next. The tables show that section and
 * key names match in any letter case, that 0x and $ prefixes read as hexadecimal, and that
 * missing, unreadable or out-of-range values leave the defaults.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/audio/DDSD.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/input/DDIDEX.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/video/DGCarad.h"
#include "support/GameFolder.h"

namespace {

// One settings text and the state the form must come up with; Width and Height are checked only
// when FullScreen is false.
struct TCase {
  const char* Ini;
  int Width, Height;
  int32_t DisplayFormat;
  bool Filter;
  bool FullScreen;
  std::array<int32_t, 4> MoveKeys;  // second key set: up, down, left, right
};

constexpr std::array<int32_t, 4> WXAD{17, 45, 30, 32};

// Window sizes are kept only as a pair that fits the display: 800 x 600 and exactly 1024 x 768
// stay, while -5, a lone width, or anything larger leaves 640 x 480. MoveKey=1 changes only the
// down key, MoveKey=2 moves the whole set, and MoveKey=3 ends up the same as no MoveKey line.
const TCase Cases[] = {
    {"", 640, 480, platform::D3DFMT_A8R8G8B8, true, false, WXAD},
    {"[Config]\nWindowSizeX=800\nWindowSizeY=600\n", 800, 600, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=-5\nWindowSizeY=960\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=1280\n", 640, 480, 21, true, false, WXAD},
    // Sizes the display (1024 x 768 under the test drivers) cannot give.
    {"[Config]\nWindowSizeX=100000\nWindowSizeY=100000\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=32768\nWindowSizeY=32768\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=2147483647\nWindowSizeY=480\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=16384\nWindowSizeY=16384\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=1280\nWindowSizeY=960\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nWindowSizeX=1024\nWindowSizeY=768\n", 1024, 768, 21, true, false, WXAD},
    {"[Config]\nD3DFormat=7\nFilter=2\n", 640, 480, 21, true, false, WXAD},
    {"[Config]\nD3DFormat=1\nFilter=1\nMoveKey=1\n",
     640,
     480,
     platform::D3DFMT_A4R4G4B4,
     false,
     false,
     {17, 31, 30, 32}},
    {"[CONFIG]\nd3dformat=3\nmovekey=2\n",
     640,
     480,
     platform::D3DFMT_R5G6B5,
     true,
     false,
     {32, 45, 44, 46}},
    {"[Config]\nD3DFormat=2\nMoveKey=3\nFullScreen=0x1\n", 640, 480, platform::D3DFMT_R8G8B8, true,
     true, WXAD},
};

TEST(GameMainSettingsTest, SettingsFileShapesDisplayFilterAndKeys) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Ini);
    testing_support::TGameFolder folder(c.Ini);
    platform::TSystemClock clock;
    platform::TApplication application;
    game::TMainForm form(application, clock);
    game::TGameMain& main = *form.GameMain;
    EXPECT_EQ(main.DisplayFormat, c.DisplayFormat);
    EXPECT_EQ(main.Scene->DefaultFilter, c.Filter);
    EXPECT_EQ(form.DGCarad->WindowMode(), !c.FullScreen);
    if (!c.FullScreen) {
      EXPECT_EQ(form.DGCarad->ClientWidth(), c.Width);
      EXPECT_EQ(form.DGCarad->ClientHeight(), c.Height);
    }
    // Slots 32 to 35 of set 1 hold up, down, left and right in the order of MoveKeys.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form.DDIDEX->Key(1, 32 + i), c.MoveKeys[i]) << i;
    // The first set keeps the cursor keys and loses its buttons.
    EXPECT_EQ(form.DDIDEX->Key(0, 32), 200);
    EXPECT_EQ(form.DDIDEX->Key(0, 0), 0);
    EXPECT_EQ(form.DDIDEX->Key(1, 36), 0);
    // Whatever the settings, the form starts in title mode.
    EXPECT_EQ(main.Mode, game::ModeTitle);
  }
}

TEST(GameMainSettingsTest, F4SwitchesBetweenFullScreenAndTheConfiguredWindow) {
  testing_support::TGameFolder folder("[Config]\nFullScreen=1\nWindowSizeX=800\nWindowSizeY=600\n");
  platform::TSystemClock clock;
  platform::TApplication application;
  game::TMainForm form(application, clock);
  ASSERT_FALSE(form.DGCarad->WindowMode());
  // Starting full screen, F4 (VK_F1 + 3) followed by CheckFunctionKeys brings back the window at
  // the configured 800 x 600, not at 640 x 480.
  form.FormKeyDown(platform::VK_F1 + 3);
  form.GameMain->CheckFunctionKeys();
  EXPECT_TRUE(form.DGCarad->WindowMode());
  EXPECT_EQ(form.DGCarad->ClientWidth(), 800);
  EXPECT_EQ(form.DGCarad->ClientHeight(), 600);
}

struct TVolumeCase {
  const char* Ini;
  int Music, Effect;  // percent
};

// Each volume is a percent from 0 to 100. The values 101, -1, words, empty values, 2^32, a
// trailing % and keys placed under [Config] all give 100.
const TVolumeCase VolumeCases[] = {
    {"", 100, 100},
    {"[Sound]\nMusicVolume=40\nEffectVolume=0\n", 40, 0},
    {"[sound]\nmusicvolume=0x32\neffectvolume=$A\n", 50, 10},
    {"[Sound]\nMusicVolume=0\nEffectVolume=100\n", 0, 100},
    {"[Sound]\nMusicVolume=101\nEffectVolume=-1\n", 100, 100},
    {"[Sound]\nMusicVolume=loud\nEffectVolume=\n", 100, 100},
    {"[Sound]\nMusicVolume=4294967296\nEffectVolume=50%\n", 100, 100},
    {"[Config]\nMusicVolume=10\nEffectVolume=10\n", 100, 100},
};

TEST(GameMainSettingsTest, SoundVolumesReadAsPercentOfTheMasteredLevel) {
  for (const TVolumeCase& c : VolumeCases) {
    SCOPED_TRACE(c.Ini);
    testing_support::TGameFolder folder(c.Ini);
    platform::TSystemClock clock;
    platform::TApplication application;
    game::TMainForm form(application, clock);
    EXPECT_EQ(form.KbgmPlayer->Volume(), c.Music);
    EXPECT_EQ(form.DDSD->Volume(), c.Effect);
    // Set before the device opens (after the first picture), kept for it.
    form.DDSD->OpenDevice();
    // Mix_Volume(-1, -1) reads the channels' volume without setting it. The percent rounds to the
    // nearest mixer step: 10% gives (1280 + 50) / 100 = 13.
    ASSERT_TRUE(form.DDSD->Initialized());
    // The mixer's own scale: 128 plays every sample as the file has it.
    EXPECT_EQ(Mix_Volume(-1, -1), (128 * c.Effect + 50) / 100);
    // What the music's volume does to the sound is the player's own test.
  }
}

struct TPadAimCase {
  const char* Ini;
  int32_t Speed, DeadZone, Mode;
};

// The defaults are speed 16, dead zone 20 and mode 1. These rows accept speed 1 to 100, dead zone
// 0 to 90 and mode 0 or 1, and fall back for 0, 101, 91, -1, 2, words, empty values and [Config]
// keys.
const TPadAimCase PadAimCases[] = {
    {"", 16, 20, 1},
    {"[Joystick]\nAimSpeed=30\nAimDeadZone=5\nAimMode=0\n", 30, 5, 0},
    {"[joystick]\naimspeed=0x40\naimdeadzone=$0\naimmode=1\n", 64, 0, 1},
    {"[Joystick]\nAimSpeed=1\nAimDeadZone=90\nAimMode=0x0\n", 1, 90, 0},
    {"[Joystick]\nAimSpeed=100\nAimDeadZone=0\n", 100, 0, 1},
    {"[Joystick]\nAimSpeed=0\nAimDeadZone=91\nAimMode=2\n", 16, 20, 1},
    {"[Joystick]\nAimSpeed=101\nAimDeadZone=-1\nAimMode=-1\n", 16, 20, 1},
    {"[Joystick]\nAimSpeed=fast\nAimDeadZone=\nAimMode=cursor\n", 16, 20, 1},
    {"[Config]\nAimSpeed=30\nAimDeadZone=5\nAimMode=0\n", 16, 20, 1},
};

TEST(GameMainSettingsTest, JoystickSectionSetsTheGamepadsAim) {
  for (const TPadAimCase& c : PadAimCases) {
    SCOPED_TRACE(c.Ini);
    testing_support::TGameFolder folder(c.Ini);
    platform::TSystemClock clock;
    platform::TApplication application;
    game::TMainForm form(application, clock);
    EXPECT_EQ(form.DDIDEX->PadAimSetting().Speed, c.Speed);
    EXPECT_EQ(form.DDIDEX->PadAimSetting().DeadZone, c.DeadZone);
    EXPECT_EQ(form.DDIDEX->PadAimSetting().Mode, c.Mode);
  }
}

}  // namespace
