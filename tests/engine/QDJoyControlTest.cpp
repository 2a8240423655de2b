/*
 * Drives TQDJoyControl through SDL's own event queue. Each test pushes synthetic key, mouse and
 * window events, and Frame hands them to a TDDIDEX input component before the mapping reads pad 1,
 * pad 2 and the mouse from it. The key table lives in the input component as two sets of 40 slots.
 * GameKeys rewrites that table the way the game does, so most tests run against the game's table
 * rather than the default one. Keys pushed down stay down until a later Frame reads a matching
 * key-up.
 */
#include "engine/QDJoyControl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "tests/platform/input/JoystickFixture.h"

namespace {

using engine::TKeyboardSetting;
using engine::TPadState;
using engine::TQDJoyControl;
using joystick_fixture::TVirtualStick;
using platform::TDDIDEX;

// DirectInput key codes.
constexpr int32_t KeyW = 17, KeyA = 30, KeyS = 31, KeyD = 32, KeyZ = 44, KeyX = 45, KeyC = 46;

// The letters of each MoveKey setting, for up, down, left, right.
constexpr std::array<std::array<int32_t, 4>, 3> MoveKeys = {{
    {KeyW, KeyX, KeyA, KeyD},
    {KeyW, KeyS, KeyA, KeyD},
    {KeyD, KeyX, KeyZ, KeyC},
}};

// What the game main object does with the table after creating the mapping.
void GameKeys(TQDJoyControl& Joy, int MoveKey) {
  // Merging makes pad 1 read the keyboard and the first joystick together, as
  // WithoutMergingPadOneIsTheKeyboardAndPadTwoTheFirstJoystick shows.
  Joy.MergeKeyboard = true;
  TKeyboardSetting& keys = Joy.KeyboardSetting();
  // Reset puts Z and X in these two slots as the pad buttons; emptying them means no key presses a
  // pad button.
  keys.AssignKey(0, 0, 0);
  keys.AssignKey(0, 1, 0);
  // Slots 36 to 39 of set 1 are emptied, and slots 32 to 35 take the MoveKey letters. The
  // numeric-pad keys therefore stop steering, while the cursor keys in set 0 still do.
  for (int slot = 36; slot <= 39; ++slot) keys.AssignKey(1, slot, 0);
  for (int i = 0; i < 4; ++i) keys.AssignKey(1, 32 + i, MoveKeys[MoveKey][i]);
}

// Turns a DirectInput code from MoveKeys into the scancode whose key event the input component
// reads as that code, so a test can press a key given only by its table value.
SDL_Scancode ScancodeOf(int32_t KeyCode) {
  return static_cast<SDL_Scancode>(TDDIDEX::ScancodeOfKeyCode(KeyCode));
}

class QDJoyControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style runs each death test in a freshly started copy of the test binary
    // rather than in a fork of this process, so the child gets its own SDL setup.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Event support is what SDL_PushEvent and SDL_PollEvent in the helpers need. A non-zero result
    // stops the test before any input object is made.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    Input = std::make_unique<TDDIDEX>();
    // The mapping is built on the input component and is given it by reference, so Input must
    // outlive Joy.
    Joy = std::make_unique<TQDJoyControl>(*Input);
  }
  void TearDown() override {
    // Joy goes first because it refers to Input, and SDL_Quit comes last so both objects are gone
    // before SDL shuts down.
    Joy.reset();
    Input.reset();
    SDL_Quit();
  }

  // A new input component and mapping, with nothing left in the queue.
  void SetUpFresh() {
    Joy.reset();
    Input.reset();
    // Flushing between the teardown and the rebuild drops any event still queued, so nothing from
    // an earlier edge case reaches the new input component.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Input = std::make_unique<TDDIDEX>();
    Joy = std::make_unique<TQDJoyControl>(*Input);
  }
  void Push(SDL_Event Event) { SDL_PushEvent(&Event); }
  void Key(SDL_Scancode Scancode, bool Down) {
    SDL_Event event{};
    event.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = Scancode;
    Push(event);
  }
  void MouseButton(Uint8 Button, bool Down) {
    SDL_Event event{};
    event.type = Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = Button;
    Push(event);
  }
  void MouseMotion(int X, int Y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = X;
    event.motion.yrel = Y;
    Push(event);
  }
  void FocusLost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
  }
  // One frame's input: the queue goes to the input component, then the
  // game's two readings.
  void Frame() {
    // Events are drained before Update and UpdateMouse so both readings see everything pushed
    // since the last frame. A key-up pushed after a check is only read by the next Frame.
    SDL_Event event;
    while (SDL_PollEvent(&event)) Input->HandleEvent(event);
    Joy->Update();
    Joy->UpdateMouse();
  }

  std::unique_ptr<TDDIDEX> Input;
  std::unique_ptr<TQDJoyControl> Joy;
};

// Every slot of both sets is set to 99 first, so the expectation shows which slots Reset writes.
// It writes slots 0 to 15 and 32 to 39 of each set: all zero except Z and X in set 0 and the eight
// steering codes. Slots 16 to 31 keep 99.
TEST_F(QDJoyControlTest, ResetWritesTheDefaultKeyTable) {
  for (int set = 0; set < 2; ++set) {
    for (int slot = 0; slot < 40; ++slot) Input->SetKey(set, slot, 99);
  }
  Joy->KeyboardSetting().Reset();
  std::array<std::array<int32_t, 40>, 2> expected{};
  for (auto& set : expected) {
    for (int slot = 16; slot < 32; ++slot) set[slot] = 99;  // not written by Reset
  }
  expected[0][0] = KeyZ;
  expected[0][1] = KeyX;
  const int32_t set0[] = {200, 208, 203, 205, 0, 0, 0, 0};
  const int32_t set1[] = {72, 80, 75, 77, 71, 73, 79, 81};
  for (int i = 0; i < 8; ++i) {
    expected[0][32 + i] = set0[i];
    expected[1][32 + i] = set1[i];
  }
  for (int set = 0; set < 2; ++set) {
    for (int slot = 0; slot < 40; ++slot) {
      EXPECT_EQ(Input->Key(set, slot), expected[set][slot]) << "set " << set << " slot " << slot;
    }
  }
  EXPECT_FALSE(Joy->MergeKeyboard);
  EXPECT_EQ(Joy->JoyPadSetting(1).ButtonMap, (std::array<int32_t, 6>{0, 1, 2, 3, 4, 5}));
}

// Each key's key-up is read by the next case's Frame together with the next key-down, so every
// case sees exactly one key held. A Button of -1 means no pad button may be down.
TEST_F(QDJoyControlTest, DefaultTableSteersWithCursorAndNumericPadAndZXPressButtons) {
  struct {
    SDL_Scancode Key;
    int32_t X, Y;
    int Button;
  } const cases[] = {
      {SDL_SCANCODE_UP, 0, -1, -1},   {SDL_SCANCODE_RIGHT, 1, 0, -1}, {SDL_SCANCODE_KP_2, 0, 1, -1},
      {SDL_SCANCODE_KP_9, 1, -1, -1}, {SDL_SCANCODE_KP_1, -1, 1, -1}, {SDL_SCANCODE_Z, 0, 0, 0},
      {SDL_SCANCODE_X, 0, 0, 1},
  };
  for (const auto& c : cases) {
    Key(c.Key, true);
    Frame();
    const TPadState pad = Joy->GetPad(1);
    EXPECT_EQ(pad.X, c.X) << SDL_GetScancodeName(c.Key);
    EXPECT_EQ(pad.Y, c.Y) << SDL_GetScancodeName(c.Key);
    for (int b = 0; b < 6; ++b) EXPECT_EQ(pad.Buttons[b], b == c.Button);
    Key(c.Key, false);
  }
}

TEST_F(QDJoyControlTest, EachMoveKeySettingSteersPadOneAndNothingElseDoes) {
  const SDL_Scancode cursor[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                 SDL_SCANCODE_RIGHT};
  const int32_t x[] = {0, 0, -1, 1};
  const int32_t y[] = {-1, 1, 0, 0};
  for (int moveKey = 0; moveKey < 3; ++moveKey) {
    // GameKeys runs again for each setting without a reset. It overwrites all of slots 32 to 35 of
    // set 1, so no letter of an earlier setting still steers.
    GameKeys(*Joy, moveKey);
    for (int direction = 0; direction < 4; ++direction) {
      // Both this setting's letter and the cursor key must steer, because GameKeys changes only
      // set 1 and leaves the cursor keys in set 0.
      for (SDL_Scancode key : {ScancodeOf(MoveKeys[moveKey][direction]), cursor[direction]}) {
        Key(key, true);
        Frame();
        EXPECT_EQ(Joy->GetPad(1).X, x[direction]) << moveKey << " " << SDL_GetScancodeName(key);
        EXPECT_EQ(Joy->GetPad(1).Y, y[direction]) << moveKey << " " << SDL_GetScancodeName(key);
        Key(key, false);
      }
    }
    // The numeric pad no longer steers, and no key presses a pad button.
    const SDL_Scancode idle[] = {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_3};
    for (SDL_Scancode key : idle) Key(key, true);
    // Z is the left key of setting 2, so pressing it there would steer. Under the other settings
    // it must press no button, since slot 0 of set 0 is now empty.
    if (moveKey != 2) {
      Key(SDL_SCANCODE_Z, true);
    }
    Frame();
    const TPadState pad = Joy->GetPad(1);
    EXPECT_EQ(pad.X, 0) << moveKey;
    EXPECT_EQ(pad.Y, 0) << moveKey;
    EXPECT_EQ(pad.Buttons, (std::array<bool, 6>{})) << moveKey;
    for (SDL_Scancode key : idle) Key(key, false);
    Key(SDL_SCANCODE_Z, false);
  }
}

// One frame of input and what the game reads from it; the frame after it,
// with nothing new, must read no mouse motion.
struct TEdgeCase {
  const char* Name;
  std::vector<SDL_Scancode> Keys;
  // With Stick false no virtual joystick exists for the case. StickX is axis 0 on the full Sint16
  // scale, and StickButtons are the stick buttons held.
  bool Stick = true;
  Sint16 StickX = 0;
  std::vector<int> StickButtons = {};
  // Replaces pad 1's map: entry i names the stick button that drives pad button i, and -1 names
  // none.
  std::array<int32_t, 6> ButtonMap = {0, 1, 2, 3, 4, 5};
  int MotionX = 0, MotionY = 0;
  bool Left = false, Right = false;
  // Pushes a focus-lost event after all the frame's other input.
  bool Background = false;
  // expected
  int32_t Pad1X = 0, Pad1Y = 0;
  std::array<bool, 6> Pad1Buttons = {};
  bool MouseLeft = false, MouseRight = false;
};

TEST_F(QDJoyControlTest, EdgeCasesOfTheGamesReadings) {
  // 8192 and 11469 are 25 and 35 percent of 32767. The cases show the dead zone lies between them:
  // 25 percent reads 0, and 35 percent reads a full 1 or -1.
  constexpr Sint16 Percent25 = 8192, Percent35 = 11469;
  // Setting 1 makes D the right key, so the first case cancels to 0. With map {1, 0, -1, ...}, pad
  // button 0 follows stick button 1 and pad button 1 follows stick button 0. Holding stick buttons
  // 0 to 2 sets pad buttons 0 and 1, holding 0 alone sets pad button 1, and 2 alone sets nothing.
  const TEdgeCase cases[] = {
      {.Name = "cursor left and letter right cancel", .Keys = {SDL_SCANCODE_LEFT, SDL_SCANCODE_D}},
      {.Name = "keyboard left, joystick right: left wins",
       .Keys = {SDL_SCANCODE_LEFT},
       .StickX = 30000,
       .Pad1X = -1},
      {.Name = "keyboard up, joystick right",
       .Keys = {SDL_SCANCODE_W},
       .StickX = 30000,
       .Pad1X = 1,
       .Pad1Y = -1},
      {.Name = "joystick 25 percent right", .Keys = {}, .StickX = Percent25},
      {.Name = "joystick 35 percent right", .Keys = {}, .StickX = Percent35, .Pad1X = 1},
      {.Name = "joystick 35 percent left", .Keys = {}, .StickX = -Percent35, .Pad1X = -1},
      {.Name = "no joystick: the keyboard alone",
       .Keys = {SDL_SCANCODE_S},
       .Stick = false,
       .Pad1Y = 1},
      {.Name = "button map 1 0 -1 3 4 5",
       .Keys = {},
       .StickButtons = {0, 1, 2},
       .ButtonMap = {1, 0, -1, 3, 4, 5},
       .Pad1Buttons = {true, true, false, false, false, false}},
      {.Name = "button map swaps 0 and 1",
       .Keys = {},
       .StickButtons = {0},
       .ButtonMap = {1, 0, -1, 3, 4, 5},
       .Pad1Buttons = {false, true, false, false, false, false}},
      {.Name = "button 2 unused",
       .Keys = {},
       .StickButtons = {2},
       .ButtonMap = {1, 0, -1, 3, 4, 5}},
      {.Name = "mouse moved with both buttons held",
       .Keys = {},
       .MotionX = 12,
       .MotionY = -7,
       .Left = true,
       .Right = true,
       .MouseLeft = true,
       .MouseRight = true},
      {.Name = "background: nothing is read",
       .Keys = {SDL_SCANCODE_LEFT},
       .StickX = 30000,
       .StickButtons = {0},
       .MotionX = 5,
       .Left = true,
       .Background = true},
  };
  for (const TEdgeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Keys in these cases are never released, so each case starts from new objects.
    SetUpFresh();
    // The optional lets the no-joystick case create no device. The stick lives until the iteration
    // ends, so it stays present through both frames.
    std::optional<TVirtualStick> stick;
    if (c.Stick) {
      stick.emplace(TVirtualStick::Plain());
      stick->Axis(0, c.StickX);
      for (int b : c.StickButtons) stick->Button(b, true);
    }
    GameKeys(*Joy, 1);
    Joy->JoyPadSetting(1).ButtonMap = c.ButtonMap;
    for (SDL_Scancode key : c.Keys) Key(key, true);
    if (c.MotionX != 0 || c.MotionY != 0) MouseMotion(c.MotionX, c.MotionY);
    if (c.Left) MouseButton(SDL_BUTTON_LEFT, true);
    if (c.Right) MouseButton(SDL_BUTTON_RIGHT, true);
    if (c.Background) FocusLost();
    Frame();
    const TPadState pad1 = Joy->GetPad(1);
    EXPECT_EQ(pad1.X, c.Pad1X);
    EXPECT_EQ(pad1.Y, c.Pad1Y);
    EXPECT_EQ(pad1.Buttons, c.Pad1Buttons);
    const TPadState pad2 = Joy->GetPad(2);
    // With merging on, the first joystick feeds pad 1, so pad 2 stays idle even when the stick is
    // pushed.
    EXPECT_EQ(pad2.X, 0) << "pad 2 reads the second joystick";
    EXPECT_EQ(pad2.Buttons, (std::array<bool, 6>{}));
    EXPECT_EQ(Joy->MouseLeft, c.MouseLeft);
    EXPECT_EQ(Joy->MouseRight, c.MouseRight);
    EXPECT_EQ(Joy->MouseX, c.Background ? 0 : c.MotionX);
    EXPECT_EQ(Joy->MouseY, c.Background ? 0 : c.MotionY);
    // A second frame with no new events must read zero motion, while a mouse button pressed in the
    // first frame still reads as held.
    Frame();
    EXPECT_EQ(Joy->MouseX, 0) << "motion is reported in one frame only";
    EXPECT_EQ(Joy->MouseY, 0);
    EXPECT_EQ(Joy->MouseLeft, c.MouseLeft) << "held buttons stay held";
  }
}

// The down key stays held through both frames. Once merging is on, pad 1 adds the first stick's X
// to the keyboard's Y, and pad 2 moves on to the second stick's axis 1.
TEST_F(QDJoyControlTest, WithoutMergingPadOneIsTheKeyboardAndPadTwoTheFirstJoystick) {
  TVirtualStick first = TVirtualStick::Plain();
  TVirtualStick second = TVirtualStick::Plain();
  first.Axis(0, 30000);
  second.Axis(1, -30000);
  Key(SDL_SCANCODE_DOWN, true);
  Frame();
  EXPECT_EQ(Joy->GetPad(1).X, 0);
  EXPECT_EQ(Joy->GetPad(1).Y, 1);
  EXPECT_EQ(Joy->GetPad(2).X, 1);
  EXPECT_EQ(Joy->GetPad(2).Y, 0);
  Joy->MergeKeyboard = true;
  Frame();
  EXPECT_EQ(Joy->GetPad(1).X, 1);
  EXPECT_EQ(Joy->GetPad(1).Y, 1);
  EXPECT_EQ(Joy->GetPad(2).X, 0);
  EXPECT_EQ(Joy->GetPad(2).Y, -1);
}

// Pads are 1 and 2, key sets 0 and 1, and slots 0 to 39. Button map entries are checked only when
// Update runs: -1 passes, as the edge cases show, while 6 and -2 end the program.
TEST_F(QDJoyControlTest, BadIndicesEndTheProgram) {
  EXPECT_DEATH(Joy->GetPad(0), "pad 0 is out of range");
  EXPECT_DEATH(Joy->GetPad(3), "pad 3 is out of range");
  EXPECT_DEATH(Joy->KeyboardSetting().AssignKey(2, 0, KeyW), "key set 2 is out of range");
  EXPECT_DEATH(Joy->KeyboardSetting().AssignKey(0, 40, KeyW), "key slot 40 is out of range");
  EXPECT_DEATH(
      {
        Joy->JoyPadSetting(2).ButtonMap[3] = 6;
        Joy->Update();
      },
      "button map entry 6 is out of range");
  EXPECT_DEATH(
      {
        Joy->JoyPadSetting(1).ButtonMap[0] = -2;
        Joy->Update();
      },
      "button map entry -2 is out of range");
}

}  // namespace
