/*
 * Tests TDDIDEX, which turns SDL events into readings for the keyboard, the mouse and the
 * Joystick1 and Joystick2 slots. The fixture starts SDL, builds a fresh TDDIDEX and feeds it
 * made-up events. Push queues an event and drains the whole queue into HandleEvent. Read drains
 * the queue again, asks for one device and returns the shared state, which the next Read
 * overwrites. Joysticks and gamepads are the virtual sticks of JoystickFixture.h, so tests plug,
 * move and unplug them without hardware. The cases fix the key-code mapping, key slots, dead
 * zones, latched presses, focus loss, gamepad aiming and the bitwise merging of devices.
 */
#include "platform/input/DDIDEX.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "tests/platform/input/JoystickFixture.h"

namespace {

using joystick_fixture::PadLeftTrigger;
using joystick_fixture::PadRightTrigger;
using joystick_fixture::PadRightX;
using joystick_fixture::PadRightY;
using joystick_fixture::TVirtualStick;
using platform::TDDIDEX;
using platform::TDIDevice;
using platform::TDIPadAimSetting;

// Full is the value a digital direction reads at: keys, hats and direction pads report plus or
// minus this.
constexpr int32_t Full = TDDIDEX::AxisMax;

class DDIDEXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style re-runs the test binary for each EXPECT_DEATH instead of forking a
    // process that already runs SDL; only the last test uses it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    Input = std::make_unique<TDDIDEX>();
  }
  void TearDown() override {
    // Teardown mirrors SetUp: the input, built after SDL_Init, is destroyed before SDL_Quit.
    Input.reset();
    SDL_Quit();
  }

  // What the application does: every event off the queue goes to the input.
  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Input->HandleEvent(event);
  }
  // Taking the event by value gives SDL_PushEvent an address to copy from. Pumping at once hands
  // each made-up event to HandleEvent in order, between the virtual-stick changes.
  void Push(SDL_Event Event) {
    SDL_PushEvent(&Event);
    Pump();
  }
  void Key(SDL_Scancode Scancode, bool Down) {
    // Zero-initialised, so every field not set below, such as repeat or modifiers, reads as 0.
    SDL_Event event{};
    event.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = Down ? SDL_PRESSED : SDL_RELEASED;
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
    // Only relative motion is set; the absolute position stays 0, and the tests measure only the
    // summed relative motion.
    event.motion.xrel = X;
    event.motion.yrel = Y;
    Push(event);
  }
  void Focus(bool Gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = Gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
  }
  // One state buffer serves every device. A caller that keeps `const auto&` sees it change at the
  // next Read, which is why some tests copy it with `auto`.
  const platform::TDIJoyState& Read(TDIDevice Device) {
    Pump();
    Input->Read(Device);
    return Input->State();
  }

  std::unique_ptr<TDDIDEX> Input;
};

// The table fixes chosen codes in both directions. Two codes, 0 and 0x54, name no key and must
// give SDL_SCANCODE_UNKNOWN.
TEST(DDIDEXKeyCodes, EveryKeyCodeMapsToItsScancodeAndBack) {
  struct {
    int32_t Code;
    SDL_Scancode Scancode;
  } const cases[] = {
      {17, SDL_SCANCODE_W},           {30, SDL_SCANCODE_A},
      {31, SDL_SCANCODE_S},           {32, SDL_SCANCODE_D},
      {44, SDL_SCANCODE_Z},           {45, SDL_SCANCODE_X},
      {46, SDL_SCANCODE_C},           {71, SDL_SCANCODE_KP_7},
      {72, SDL_SCANCODE_KP_8},        {73, SDL_SCANCODE_KP_9},
      {75, SDL_SCANCODE_KP_4},        {77, SDL_SCANCODE_KP_6},
      {79, SDL_SCANCODE_KP_1},        {80, SDL_SCANCODE_KP_2},
      {81, SDL_SCANCODE_KP_3},        {200, SDL_SCANCODE_UP},
      {208, SDL_SCANCODE_DOWN},       {203, SDL_SCANCODE_LEFT},
      {205, SDL_SCANCODE_RIGHT},      {0x1C, SDL_SCANCODE_RETURN},
      {0x9C, SDL_SCANCODE_KP_ENTER},  {0x1D, SDL_SCANCODE_LCTRL},
      {0x9D, SDL_SCANCODE_RCTRL},     {0x56, SDL_SCANCODE_NONUSBACKSLASH},
      {0xB5, SDL_SCANCODE_KP_DIVIDE}, {0xDD, SDL_SCANCODE_APPLICATION},
      {0, SDL_SCANCODE_UNKNOWN},      {0x54, SDL_SCANCODE_UNKNOWN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDDIDEX::ScancodeOfKeyCode(c.Code), c.Scancode) << "code " << c.Code;
  }
  // The way back, for every code that names a key, and no two codes share one.
  std::set<int> scancodes;
  // Codes from 1 to 255 are swept; any code that maps to a key must map back to itself.
  for (int32_t code = 1; code < 256; ++code) {
    const int scancode = TDDIDEX::ScancodeOfKeyCode(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) continue;
    EXPECT_EQ(TDDIDEX::KeyCodeOfScancode(scancode), code);
    // insert returns false on a duplicate, which catches two codes that share one scancode.
    EXPECT_TRUE(scancodes.insert(scancode).second) << "code " << code;
  }
  // A 105-key keyboard has 105 keys, and all of them are named.
  EXPECT_GE(scancodes.size(), 105u);
  // SDL names the key left of Enter on ISO keyboards apart.
  EXPECT_EQ(TDDIDEX::KeyCodeOfScancode(SDL_SCANCODE_NONUSHASH), 0x2B);
}

// Set 0: Z on button 0, space on button 31, the cursor keys; set 1: A for
// left and the numeric pad's diagonals.
void AssignTestKeys(TDDIDEX& Input) {
  // SetKey takes a key set, a slot and a code. The cases below read slots 0 to 31 as buttons, 32
  // to 35 as up, down, left and right, and 36 to 39 as the diagonals up-left, up-right, down-left
  // and down-right. Both sets count at once.
  Input.SetKey(0, 0, 44);
  Input.SetKey(0, 31, 0x39);
  Input.SetKey(0, 32, 200);
  Input.SetKey(0, 33, 208);
  Input.SetKey(0, 34, 203);
  Input.SetKey(0, 35, 205);
  // Set 1 puts A on slot 34 as well, so left has one key in each set.
  Input.SetKey(1, 34, 30);
  Input.SetKey(1, 36, 71);
  Input.SetKey(1, 37, 73);
  Input.SetKey(1, 38, 79);
  Input.SetKey(1, 39, 81);
}

TEST_F(DDIDEXTest, TheKeyboardReadsSlotsAsButtonsAndDirections) {
  AssignTestKeys(*Input);
  // Opposite directions cancel: left with right, or A with right, gives X 0. Up (Y -Full) with the
  // numeric pad's 1 (X -Full, Y +Full) leaves X -Full and Y 0.
  struct {
    std::initializer_list<SDL_Scancode> Held;
    int32_t X, Y;
    bool Button0, Button31;
  } const cases[] = {
      {{}, 0, 0, false, false},
      {{SDL_SCANCODE_UP}, 0, -Full, false, false},
      {{SDL_SCANCODE_DOWN}, 0, Full, false, false},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0, false, false},
      {{SDL_SCANCODE_A}, -Full, 0, false, false},
      {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0, false, false},
      {{SDL_SCANCODE_KP_7}, -Full, -Full, false, false},
      {{SDL_SCANCODE_KP_3}, Full, Full, false, false},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_KP_1}, -Full, 0, false, false},
      {{SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_4}, 0, 0, false, false},  // not assigned
      {{SDL_SCANCODE_Z, SDL_SCANCODE_SPACE}, 0, 0, true, true},
  };
  // Each case holds its keys, reads once, then releases them and checks that Y is back to 0, so no
  // held key leaks into the next case.
  for (const auto& c : cases) {
    for (SDL_Scancode key : c.Held) Key(key, true);
    const auto& state = Read(TDIDevice::Keyboard);
    EXPECT_EQ(state.X, c.X);
    EXPECT_EQ(state.Y, c.Y);
    EXPECT_EQ(Input->Button(0), c.Button0);
    EXPECT_EQ(Input->Button(31), c.Button31);
    for (SDL_Scancode key : c.Held) Key(key, false);
    EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0) << "released";
  }
}

TEST_F(DDIDEXTest, AKeyTakesEffectAtTheNextReading) {
  // Code 17 is W in the table above. Held before it has a slot, W reads nothing. SetKey then
  // applies to the key already down without a new key event, and code 0 clears the slot.
  Key(SDL_SCANCODE_W, true);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0);
  Input->SetKey(1, 32, 17);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, -Full);
  Input->SetKey(1, 32, 0);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0);
}

TEST_F(DDIDEXTest, MouseMotionIsWhatCameSinceThePreviousReading) {
  // The two motions add up, 3 - 1 = 2 and 4 + 10 = 14, and the read clears the sum. Buttons read
  // as held: left is 0, right is 1 and middle is 2.
  MouseMotion(3, 4);
  MouseMotion(-1, 10);
  MouseButton(SDL_BUTTON_LEFT, true);
  MouseButton(SDL_BUTTON_RIGHT, true);
  // Copied with `auto`, because the next Read overwrites the shared state.
  auto state = Read(TDIDevice::Mouse);
  EXPECT_EQ(state.X, 2);
  EXPECT_EQ(state.Y, 14);
  EXPECT_TRUE(Input->Button(0));
  EXPECT_TRUE(Input->Button(1));
  EXPECT_FALSE(Input->Button(2));
  state = Read(TDIDevice::Mouse);
  EXPECT_EQ(state.X, 0);
  EXPECT_EQ(state.Y, 0);
  EXPECT_TRUE(Input->Button(0)) << "buttons are held, not pressed";
  MouseButton(SDL_BUTTON_LEFT, false);
  MouseButton(SDL_BUTTON_MIDDLE, true);
  Read(TDIDevice::Mouse);
  EXPECT_FALSE(Input->Button(0));
  EXPECT_TRUE(Input->Button(1));
  EXPECT_TRUE(Input->Button(2));
}

// Keys and buttons are read as states once per frame; a press that came and
// went between two readings still reads held once, and only once.
TEST_F(DDIDEXTest, APressIsNeverLostBetweenTwoReadings) {
  AssignTestKeys(*Input);
  // The gamepad first: its triggers and buttons then stand in for the mouse's.
  TVirtualStick pad = TVirtualStick::Pad();
  // Made after the pad, the plain stick reads as Joystick2. The pad is Joystick1, the slot whose
  // gamepad stands in for the mouse.
  TVirtualStick stick = TVirtualStick::Plain();
  ASSERT_TRUE(stick.Attached() && pad.Attached()) << SDL_GetError();
  // Each setter changes the virtual stick and then pumps, so the change reaches HandleEvent before
  // the next step, as Push does for keys and mouse buttons.
  const auto padButton = [&](SDL_GameControllerButton Button) {
    return [&pad, Button, this](bool Down) {
      pad.Button(Button, Down);
      Pump();
    };
  };
  const auto trigger = [&](int Axis) {
    return [&pad, Axis, this](bool Down) {
      // Pressed pulls the trigger all the way. Released puts it at 0, which Trigger turns into the
      // axis value -32768.
      pad.Trigger(Axis, Down ? 32767 : 0);
      Pump();
    };
  };
  const auto mouseButton = [&](int Button) {
    // The pad's triggers and A and B buttons show on the mouse device, so these controls are read
    // there and not on Joystick1.
    return [Button, this] { return Read(TDIDevice::Mouse).Buttons[Button] != 0; };
  };
  struct TControl {
    const char* Name;
    std::function<void(bool)> Set;
    std::function<bool()> Read;
  };
  // Each control pairs a way to press and release with a reading that says whether it counts as
  // held. Every case below runs for every control.
  const TControl controls[] = {
      {"cursor down", [&](bool Down) { Key(SDL_SCANCODE_DOWN, Down); },
       [&] { return Read(TDIDevice::Keyboard).Y == Full; }},
      {"key on button 0", [&](bool Down) { Key(SDL_SCANCODE_Z, Down); },
       [&] { return Read(TDIDevice::Keyboard).Buttons[0] != 0; }},
      {"left mouse button", [&](bool Down) { MouseButton(SDL_BUTTON_LEFT, Down); },
       [&] { return Read(TDIDevice::Mouse).Buttons[0] != 0; }},
      {"joystick button 3",
       [&](bool Down) {
         stick.Button(3, Down);
         Pump();
       },
       [&] { return Read(TDIDevice::Joystick2).Buttons[3] != 0; }},
      {"joystick hat",
       [&](bool Down) {
         stick.Hat(Down ? SDL_HAT_LEFT : SDL_HAT_CENTERED);
         Pump();
       },
       [&] { return Read(TDIDevice::Joystick2).X == -Full; }},
      {"gamepad B", padButton(SDL_CONTROLLER_BUTTON_B),
       [&] { return Read(TDIDevice::Joystick1).Buttons[1] != 0; }},
      {"gamepad direction pad", padButton(SDL_CONTROLLER_BUTTON_DPAD_UP),
       [&] { return Read(TDIDevice::Joystick1).Y == -Full; }},
      {"gamepad right trigger as the left mouse button", trigger(PadRightTrigger), mouseButton(0)},
      {"gamepad A as the left mouse button", padButton(SDL_CONTROLLER_BUTTON_A), mouseButton(0)},
      {"gamepad left trigger as the right mouse button", trigger(PadLeftTrigger), mouseButton(1)},
      {"gamepad B as the right mouse button", padButton(SDL_CONTROLLER_BUTTON_B), mouseButton(1)},
  };
  // p press, r release, . a reading; one letter per reading: H held, - not.
  struct {
    const char* Steps;
    const char* Reads;
  } const cases[] = {
      {"..", "--"},                // nothing
      {"pr..", "H-"},              // a tap within one frame
      {"p.r..", "H--"},            // pressed in one frame, released in the next
      {"p...r.", "HHH-"},          // held: no repeat, no gap
      {"pp..r.", "HH-"},           // a key's auto-repeat is no new press
      {"prp.r...", "H-H-"},        // tapped, then pressed again within one frame
      {"pr.pr...", "H-H-"},        // a second tap while the first still reads held
      {"p.rp...r.", "H-HH-"},      // let go and pressed again between two readings
      {"prprpr......", "H-H-H-"},  // three taps within one frame
  };
  // For "pr.." the press and the release both come before the first reading, which still reads H;
  // the second reads -. For "prprpr......" each tap gives one H with a - after it. So each press
  // is kept until exactly one reading has seen it, and a later press is queued behind it.
  for (const auto& control : controls) {
    for (const auto& c : cases) {
      std::string reads;
      for (const char* step = c.Steps; *step != 0; ++step) {
        if (*step == 'p') control.Set(true);
        if (*step == 'r') control.Set(false);
        if (*step == '.') reads += control.Read() ? 'H' : '-';
      }
      EXPECT_EQ(reads, c.Reads) << control.Name << ", steps " << c.Steps;
    }
  }
}

// Without the focus a press is not read, and not kept for when it comes back.
TEST_F(DDIDEXTest, APressWithoutTheFocusIsNotKeptForLater) {
  // The only joystick here, so it is Joystick1.
  TVirtualStick stick = TVirtualStick::Plain();
  ASSERT_TRUE(stick.Attached()) << SDL_GetError();
  // Pressed and released while unfocused: once focus returns, the reading must show nothing.
  Focus(false);
  stick.Button(0, true);
  Pump();
  stick.Button(0, false);
  Pump();
  Focus(true);
  EXPECT_EQ(Read(TDIDevice::Joystick1).Buttons[0], 0);
  // Pressed and released with focus, these would be kept for the next reading. The focus loss
  // before that reading drops them.
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_UP, false);
  MouseButton(SDL_BUTTON_LEFT, true);
  MouseButton(SDL_BUTTON_LEFT, false);
  Focus(false);
  Focus(true);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0);
  EXPECT_EQ(Read(TDIDevice::Mouse).Buttons[0], 0);
}

TEST_F(DDIDEXTest, KeyboardAndMouseReadEmptyWithoutTheFocus) {
  AssignTestKeys(*Input);
  // Up and the left button stay held, and 5,5 arrives before the focus goes while 7,7 arrives
  // after it. The unfocused readings must still be empty.
  Key(SDL_SCANCODE_UP, true);
  MouseButton(SDL_BUTTON_LEFT, true);
  MouseMotion(5, 5);
  Focus(false);
  EXPECT_FALSE(Input->HasFocus());
  MouseMotion(7, 7);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0);
  const auto& mouse = Read(TDIDevice::Mouse);
  EXPECT_EQ(mouse.X, 0);
  EXPECT_FALSE(Input->Button(0));
  // Back in front: what was held before is forgotten, new input counts.
  Focus(true);
  // No key-up came for Up, yet it reads 0: the focus loss let go of it for good.
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0);
  EXPECT_FALSE(Read(TDIDevice::Mouse).Buttons[0]);
  Key(SDL_SCANCODE_DOWN, true);
  MouseMotion(1, 2);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, Full);
  EXPECT_EQ(Read(TDIDevice::Mouse).Y, 2);
  // SetFocus(false) empties readings just as the lost-focus event does.
  Input->SetFocus(false);
  EXPECT_EQ(Read(TDIDevice::Keyboard).Y, 0);
}

TEST_F(DDIDEXTest, JoystickAxesHaveAThirtyPercentDeadZone) {
  TVirtualStick stick = TVirtualStick::Plain();
  ASSERT_TRUE(stick.Attached()) << SDL_GetError();
  // 30 percent of 32767 is 9830.1, so plus or minus 9830 reads 0 and 9831 reads 9831. Values past
  // the zone pass through unscaled, down to -32768.
  struct {
    Sint16 Value;
    int32_t Read;
  } const cases[] = {
      {0, 0},         {8192, 0},        {9830, 0},      {-9830, 0},       {9831, 9831},
      {11469, 11469}, {-11469, -11469}, {32767, 32767}, {-32768, -32768},
  };
  for (const auto& c : cases) {
    stick.Axis(0, c.Value);
    stick.Axis(1, c.Value);
    const auto& state = Read(TDIDevice::Joystick1);
    EXPECT_EQ(state.X, c.Read) << c.Value;
    EXPECT_EQ(state.Y, c.Read) << c.Value;
  }
}

TEST_F(DDIDEXTest, AJoystickHasThirtyTwoButtonsAndItsHatSteers) {
  TVirtualStick stick = TVirtualStick::Plain();
  ASSERT_TRUE(stick.Attached()) << SDL_GetError();
  // Button 31 is the last of the 32. The hat at left-up gives -Full on both axes.
  stick.Button(0, true);
  stick.Button(31, true);
  stick.Hat(SDL_HAT_LEFTUP);
  const auto& state = Read(TDIDevice::Joystick1);
  EXPECT_TRUE(Input->Button(0));
  EXPECT_FALSE(Input->Button(1));
  EXPECT_TRUE(Input->Button(31));
  EXPECT_EQ(state.X, -Full);
  EXPECT_EQ(state.Y, -Full);
  // 20000 is past the dead zone, so the axis overrides the hat's -Full.
  stick.Axis(0, 20000);  // the stick wins over the hat
  EXPECT_EQ(Read(TDIDevice::Joystick1).X, 20000);
}

TEST_F(DDIDEXTest, AGamepadReadsItsLeftStickDirectionPadAndButtons) {
  TVirtualStick pad = TVirtualStick::Pad();
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  // A reads as button 0 and the right shoulder as button 5. Once the left stick is centred, the
  // direction pad's right gives X +Full.
  pad.Axis(0, -20000);
  pad.Axis(1, 20000);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  auto state = Read(TDIDevice::Joystick1);
  EXPECT_EQ(state.X, -20000);
  EXPECT_EQ(state.Y, 20000);
  EXPECT_TRUE(Input->Button(0));
  EXPECT_FALSE(Input->Button(1));
  EXPECT_TRUE(Input->Button(5)) << "right shoulder";
  pad.Axis(0, 0);
  pad.Axis(1, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  state = Read(TDIDevice::Joystick1);
  EXPECT_EQ(state.X, Full);
  EXPECT_EQ(state.Y, 0);
}

// The right stick moves as the mouse does: the motion of a number of
// readings with the stick held in one place.
TEST_F(DDIDEXTest, AGamepadsRightStickMovesLikeTheMouse) {
  TVirtualStick pad = TVirtualStick::Pad();
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  // Speed and DeadZone go to SetPadAim; 6553, 20 percent of 32767, is the zone's edge. Halfway
  // past the zone, -19661 (6553 + 13108 of the remaining 26214), gives a quarter of the speed: 4 a
  // reading, 40 over ten. So motion grows with the square of the lean. 9900 is about 0.128 of the
  // travel; squared and times 16 that is about 0.26 a reading, and fractions carry over, so 8
  // readings make 2. 16000 stays inside a 50 percent zone.
  struct {
    const char* What;
    int32_t Speed, DeadZone;
    Sint16 X, Y;
    int Readings;
    int32_t MotionX, MotionY;
  } const cases[] = {
      {"at rest", 16, 20, 0, 0, 10, 0, 0},
      {"at the edge of the dead zone", 16, 20, 6553, 0, 10, 0, 0},
      {"within it, diagonally", 16, 20, 4600, -4600, 10, 0, 0},
      {"all the way right", 16, 20, 32767, 0, 1, 16, 0},
      {"all the way left", 16, 20, -32768, 0, 1, -16, 0},
      {"all the way down, ten readings", 16, 20, 0, 32767, 10, 0, 160},
      {"halfway past the dead zone: a quarter of the speed", 16, 20, 0, -19661, 10, 0, -40},
      {"a slight push: a unit every fourth reading", 16, 20, 9900, 0, 8, 2, 0},
      {"all the way diagonally: full speed along it", 16, 20, 32767, 32767, 10, 113, 113},
      {"a faster setting", 40, 20, -32768, 0, 1, -40, 0},
      {"without a dead zone the slightest lean moves", 16, 0, 3277, 0, 100, 16, 0},
      {"a wide dead zone", 16, 50, 16000, 0, 10, 0, 0},
  };
  for (const auto& c : cases) {
    Input->SetPadAim({c.Speed, c.DeadZone, TDIPadAimSetting::ModeCursor});
    pad.Axis(PadRightX, c.X);
    pad.Axis(PadRightY, c.Y);
    int32_t x = 0, y = 0;
    // Motion is summed over several readings, since each reading gives only that reading's step.
    for (int i = 0; i < c.Readings; ++i) {
      const auto& mouse = Read(TDIDevice::Mouse);
      // A full diagonal gives about 11.3 a reading on each axis, 113 over ten: 16 along the
      // diagonal, not 16 on each axis.
      x += mouse.X;
      y += mouse.Y;
    }
    EXPECT_EQ(x, c.MotionX) << c.What;
    EXPECT_EQ(y, c.MotionY) << c.What;
    // Let go: nothing moves, and no fraction is left over for later.
    pad.Axis(PadRightX, 0);
    pad.Axis(PadRightY, 0);
    EXPECT_EQ(Read(TDIDevice::Mouse).X, 0) << c.What;
  }
}

// Pointing, the right stick puts the sight where it points, as the motion
// from where the sight is to there: the sight where each reading leaves it,
// reading after reading with the default dead zone.
TEST_F(DDIDEXTest, AGamepadsRightStickPointsTheSight) {
  TVirtualStick pad = TVirtualStick::Pad();
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  ASSERT_EQ(Input->PadAimSetting().Mode, TDIPadAimSetting::ModePointing) << "the default";
  struct {
    const char* What;
    Sint16 X, Y;
    int MouseX;
    float SightX, SightY;
  } const steps[] = {
      {"at rest the sight stays where the battle put it", 0, 0, 0, 0, -200},
      {"at the edge of the dead zone", 6553, 0, 0, 0, -200},
      {"all the way right: as far out as the battle starts it", 32767, 0, 0, 200, 0},
      {"let go: it stays", 0, 0, 0, 200, 0},
      {"the mouse moves it once the stick is let go", 0, 0, 7, 207, 0},
      {"a light push up: inside the 100 pixel ring", 0, -13107, 0, 0, -50},
      {"halfway past the dead zone: the ring's edge", -19660, 0, 0, -100, 0},
      {"all the way diagonally", 32767, 32767, 0, 141, 141},
      {"further than the axis goes the other way", -32768, 0, 0, -200, 0},
      {"held, the stick decides over the mouse", -32768, 0, 9, -200, 0},
      {"springing back, caught on the way", -16000, 0, 0, -72, 0},
      {"let go: it stays where the stick pointed", 0, 0, 0, -200, 0},
      {"eased into the ring", 0, 13107, 0, 0, 50},
      {"held there", 0, 13107, 0, 0, 50},
      {"let go: it stays in the ring", 0, 0, 0, 0, 50},
  };
  // The sight starts at (0, -200), and each step passes the current sight in through SetSight. The
  // mouse motion read is the step from there to where the stick points, so adding it gives the new
  // sight. Full right gives 200. -13107 is a quarter of the travel past the 6553 zone and gives
  // 50. Halfway gives 100, and a full diagonal gives 141 on each axis. The sight caught at -72
  // while springing back still returns to -200 on letting go.
  platform::TVector2 sight{0, -200};
  for (const auto& step : steps) {
    Input->SetSight(sight);
    pad.Axis(PadRightX, step.X);
    pad.Axis(PadRightY, step.Y);
    // The mouse moves the sight only while the stick rests. Held, the stick's target wins, and the
    // 9 pixels add nothing.
    if (step.MouseX != 0) MouseMotion(step.MouseX, 0);
    const auto& mouse = Read(TDIDevice::Mouse);
    sight = {sight.X + mouse.X, sight.Y + mouse.Y};
    EXPECT_EQ(sight.X, step.SightX) << step.What;
    EXPECT_EQ(sight.Y, step.SightY) << step.What;
  }
  // With no sight to move (the title, a pause) the stick moves nothing.
  Input->SetSight(std::nullopt);
  pad.Axis(PadRightX, 32767);
  EXPECT_EQ(Read(TDIDevice::Mouse).X, 0);
}

TEST_F(DDIDEXTest, ATriggerPulledPastThirtyPercentIsAMouseButton) {
  TVirtualStick pad = TVirtualStick::Pad();
  // Trigger maps a pull to the axis value 2 * Pull - 32768. 8192, a quarter, reads as up and
  // 11469, about 35 percent, as down. The right trigger is button 0 and the left is button 1.
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  struct {
    int Trigger, Pull;
    bool Left, Right;
  } const cases[] = {
      {PadRightTrigger, 0, false, false},    {PadRightTrigger, 8192, false, false},
      {PadRightTrigger, 11469, true, false}, {PadRightTrigger, 32767, true, false},
      {PadLeftTrigger, 8192, false, false},  {PadLeftTrigger, 11469, false, true},
  };
  for (const auto& c : cases) {
    pad.Trigger(c.Trigger, c.Pull);
    Read(TDIDevice::Mouse);
    EXPECT_EQ(Input->Button(0), c.Left) << c.Pull;
    EXPECT_EQ(Input->Button(1), c.Right) << c.Pull;
    // Each case lets go and reads once, so a kept press cannot show in the next case.
    pad.Trigger(c.Trigger, 0);
    Read(TDIDevice::Mouse);
  }
}

// The pad that steers is the one that aims: the first joystick, when it is
// a game controller, adds to the mouse; a plain joystick adds nothing.
TEST_F(DDIDEXTest, OnlyAFirstJoystickThatIsAGamepadStandsInForTheMouse) {
  // The plain stick is made first, so it is Joystick1. The pad's full-right stick and pulled
  // trigger then add nothing, and X is the mouse's 3 alone.
  TVirtualStick stick = TVirtualStick::Plain();
  TVirtualStick pad = TVirtualStick::Pad();
  ASSERT_TRUE(stick.Attached() && pad.Attached()) << SDL_GetError();
  Input->SetPadAim({16, 20, TDIPadAimSetting::ModeCursor});
  stick.Axis(0, 32767);
  stick.Button(0, true);
  stick.Button(1, true);
  pad.Axis(PadRightX, 32767);
  pad.Trigger(PadRightTrigger, 32767);
  MouseMotion(3, 1);
  auto mouse = Read(TDIDevice::Mouse);
  EXPECT_EQ(mouse.X, 3);
  EXPECT_EQ(mouse.Buttons[0], 0);
  EXPECT_EQ(mouse.Buttons[1], 0);
  stick.Unplug();
  MouseMotion(3, 1);
  mouse = Read(TDIDevice::Mouse);
  // With the plain stick unplugged the pad is Joystick1: 3 from the mouse plus 16, the full speed
  // at full right.
  EXPECT_EQ(mouse.X, 19) << "the mouse and the pad add up";
  EXPECT_EQ(mouse.Y, 1);
  EXPECT_NE(mouse.Buttons[0], 0);
  Focus(false);
  mouse = Read(TDIDevice::Mouse);
  EXPECT_EQ(mouse.X, 0);
  EXPECT_EQ(mouse.Buttons[0], 0);
}

// Unplugging the first joystick moves the second into Joystick1 and leaves Joystick2 empty,
// reading 0.
TEST_F(DDIDEXTest, JoysticksArePluggedAndUnpluggedWhileRunning) {
  EXPECT_EQ(Read(TDIDevice::Joystick1).X, 0);
  TVirtualStick first = TVirtualStick::Plain();
  TVirtualStick second = TVirtualStick::Pad();
  first.Axis(0, -30000);
  second.Axis(0, 30000);
  EXPECT_EQ(Read(TDIDevice::Joystick1).X, -30000);
  EXPECT_EQ(Read(TDIDevice::Joystick2).X, 30000);
  EXPECT_EQ(Input->JoystickCount(), 2);
  first.Unplug();
  EXPECT_EQ(Read(TDIDevice::Joystick1).X, 30000) << "the second moves up";
  EXPECT_EQ(Read(TDIDevice::Joystick2).X, 0);
  EXPECT_EQ(Input->JoystickCount(), 1);
  second.Unplug();
  EXPECT_EQ(Read(TDIDevice::Joystick1).X, 0);
  EXPECT_EQ(Input->JoystickCount(), 0);
}

TEST_F(DDIDEXTest, AJoystickPluggedBeforeStartIsOpenedOnce) {
  // The stick is attached while no TDDIDEX exists. The count of 1 checks that a stick present at
  // construction is counted once.
  Input.reset();
  TVirtualStick stick = TVirtualStick::Plain();
  Input = std::make_unique<TDDIDEX>();
  stick.Axis(1, -30000);
  EXPECT_EQ(Read(TDIDevice::Joystick1).Y, -30000);
  EXPECT_EQ(Input->JoystickCount(), 1);
}

TEST_F(DDIDEXTest, AFurtherDeviceIsMergedBitByBitSoLeftAndUpWin) {
  AssignTestKeys(*Input);
  TVirtualStick stick = TVirtualStick::Plain();
  Key(SDL_SCANCODE_LEFT, true);
  Key(SDL_SCANCODE_DOWN, true);
  stick.Axis(0, 20000);
  stick.Axis(1, -20000);
  stick.Button(1, true);
  Read(TDIDevice::Keyboard);
  Input->Merge(TDIDevice::Joystick1);
  // The readings are combined with bitwise OR. Keyboard left -Full OR 20000 stays negative, so the
  // X sign is -1. Keyboard down Full OR the stick's -20000 keeps the sign bit too, so up wins on
  // Y. Buttons OR as well: button 1 comes from the stick.
  EXPECT_EQ(Input->AxisX(), -Full | 20000);
  EXPECT_EQ(Input->AxisSignX(), -1);
  EXPECT_EQ(Input->AxisSignY(), -1);
  EXPECT_FALSE(Input->Button(0));
  EXPECT_TRUE(Input->Button(1));
  // A centred device changes nothing.
  Key(SDL_SCANCODE_LEFT, false);
  Key(SDL_SCANCODE_DOWN, false);
  Read(TDIDevice::Keyboard);
  // Nothing is plugged in as Joystick2, so it merges as centred, and with the keyboard released
  // the sign is 0.
  Input->Merge(TDIDevice::Joystick2);
  EXPECT_EQ(Input->AxisSignX(), 0);
}

TEST_F(DDIDEXTest, ABadKeySetSlotOrButtonEndsTheProgram) {
  // Each message names the bad value. The valid ranges are key sets 0 and 1, slots 0 to 39 and
  // buttons 0 to 31.
  EXPECT_DEATH(Input->SetKey(2, 0, 17), "key set 2 is out of range");
  EXPECT_DEATH(Input->SetKey(-1, 0, 17), "key set -1 is out of range");
  EXPECT_DEATH(Input->SetKey(0, 40, 17), "key slot 40 is out of range");
  EXPECT_DEATH(Input->Key(1, -1), "key slot -1 is out of range");
  EXPECT_DEATH(Input->Button(32), "button 32 is out of range");
}

}  // namespace
