#include "game/GameMain.h"

#include <array>
#include <cstdio>
#include <string>

#include "config/GameSettings.h"
#include "config/IniFile.h"
#include "game/GameBattle.h"
#include "game/GameBattle_Fighter.h"
#include "game/GameBattle_Sight.h"
#include "game/GameTitle.h"
#include "game/InputSource.h"
#include "game/Main.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/input/DDIDEX.h"
#include "platform/system/Application.h"
#include "platform/system/Random.h"
#include "platform/video/DGCarad.h"

namespace game {

namespace {

constexpr char FontFile[] = "image/character.bmp";
constexpr char FontChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?0123456789-._/";

// Print arguments shared by the pause screen and the frame-rate overlay:
// top-left aligned, alpha blended, opaque white, the player's filter.
constexpr uint8_t AlignTopLeft = 0;
constexpr int32_t BlendAlpha = 2;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint8_t FilterDefault = 2;

struct TPauseLine {
  const char* Text;
  float Y;
};
constexpr std::array<TPauseLine, 6> PauseLines{{{"PAUSE.. HIT F2 KEY TO START", 0},
                                                {"ESC - GAME EXIT", 30},
                                                {"F1  - SHOW FPS", 50},
                                                {"F2  - PAUSE AND START", 70},
                                                {"F3  - RESET", 90},
                                                {"F4  - WINDOW MODE CHANGE", 110}}};

int32_t DisplayFormatOf(int32_t D3DFormat) {
  switch (D3DFormat) {
    case 1:
      return platform::D3DFMT_A4R4G4B4;
    case 2:
      return platform::D3DFMT_R8G8B8;
    case 3:
      return platform::D3DFMT_R5G6B5;
    default:
      return platform::D3DFMT_A8R8G8B8;
  }
}

// The second set's movement keys by MoveKey: up, down, left, right.
constexpr std::array<std::array<int32_t, 4>, 3> MoveKeys{{
    {17, 45, 30, 32},  // W X A D
    {17, 31, 30, 32},  // W S A D
    {32, 45, 44, 46},  // D X Z C
}};

// Whether a gamepad's right stick points the sight or moves it, how fast it
// moves it, and how far it may lean without moving it.
platform::TDIPadAimSetting PadAimSetting(const config::TIniFile& Ini) {
  platform::TDIPadAimSetting setting;
  setting.Speed = config::ReadRanged(Ini, config::kAimSpeed);
  setting.DeadZone = config::ReadRanged(Ini, config::kAimDeadZone);
  setting.Mode = config::ReadRanged(Ini, config::kAimMode);
  return setting;
}

}  // namespace

TGameMain::TGameMain(TMainForm& AForm)
    : Form(AForm), DGCarad(*AForm.DGCarad), DDSD(*AForm.DDSD), KbgmPlayer(*AForm.KbgmPlayer) {
  const TSettings settings = ReadSettings();
  KbgmPlayer.SetVolume(settings.MusicVolume);
  DDSD.SetVolume(settings.EffectVolume);
  // Checked once here, so that F4 back to the window says nothing more.
  DGCarad.FitClientSize(WindowSize.X, WindowSize.Y);
  if (settings.FullScreen) {
    DGCarad.SwitchToFullScreen(DisplayFormat);
  } else {
    DGCarad.SetClientSize(WindowSize.X, WindowSize.Y);
  }
  JoyControl = std::make_unique<engine::TQDJoyControl>(*Form.DDIDEX);
  TextureList = std::make_unique<engine::TDGTextureList>(DGCarad);
  WaveDataList = std::make_unique<engine::TDDSDWaveDataList>(DDSD);
  Scene = std::make_unique<engine::TSxSceneEx>(DGCarad);
  PrintString = std::make_unique<engine::TPrintString>(DGCarad, *Scene);
  Fps = std::make_unique<engine::TFps>(Form.Clock);
  CheckDataFiles();
  Title = std::make_unique<TGameTitle>(*this);
  // The battle is built once the title is on screen (CreateBattle), from the
  // generator as the title leaves it.
  BattleRandSeed = platform::RandSeed();
  // The title drew its first stars before this, from the generator's fixed
  // starting state: the same picture at every start.
  platform::Randomize();
  WaveDataList->BindChannels();
  JoyControl->MergeKeyboard = true;
  Form.DDIDEX->SetPadAim(settings.PadAim);
  AssignKeys(settings.MoveKey);
  Scene->DefaultFilter = settings.Filter;
  LoadFont();
  SetMode(ModeTitle);
}

TGameMain::~TGameMain() {
  Battle.reset();
  Title.reset();
  TextureList->ReleaseTexture(PrintString->Texture);
  Fps.reset();
  PrintString.reset();
  Scene.reset();
  WaveDataList.reset();
  TextureList.reset();
  JoyControl.reset();
  KbgmPlayer.Stop(0);
}

void TGameMain::CreateBattle() {
  if (Battle) return;
  // The battle's star field comes from where the title's stars left the
  // generator, the same field at every start; play goes on from where it was.
  const uint64_t playing = platform::RandSeed();
  platform::SetRandSeed(BattleRandSeed);
  Battle = std::make_unique<TGameBattle>(*this);
  platform::SetRandSeed(playing);
  WaveDataList->BindChannels();
}

TGameMain::TSettings TGameMain::ReadSettings() {
  const config::TIniFile ini("mirsel.ini");
  // The game never writes the file, so one it cannot read costs nothing but
  // the player's choices: say so and play with the defaults.
  if (!ini.LoadError().empty()) {
    std::fprintf(stderr, "MIRSEL: %s; starting with the default settings\n",
                 ini.LoadError().c_str());
  }
  const auto read = [&ini](const char* key) { return ini.ReadInteger("Config", key, 0); };
  DisplayFormat = DisplayFormatOf(read("D3DFormat"));
  int32_t moveKey = read("MoveKey");
  if (moveKey < 0 || moveKey > 2) moveKey = 0;
  const bool filter = read("Filter") != 1;
  const bool fullScreen = read("FullScreen") == 1;
  WindowSize = {read("WindowSizeX"), read("WindowSizeY")};
  if (WindowSize.X < 1 || WindowSize.Y < 1) WindowSize = {640, 480};
  const int32_t music = config::ReadRanged(ini, config::kMusicVolume);
  const int32_t effect = config::ReadRanged(ini, config::kEffectVolume);
  return {moveKey, filter, fullScreen, music, effect, PadAimSetting(ini)};
}

void TGameMain::AssignKeys(int32_t MoveKey) {
  // The keyboard only steers: the buttons come from the mouse and the joystick.
  engine::TKeyboardSetting& keyboard = JoyControl->KeyboardSetting();
  keyboard.AssignKey(0, 0, 0);
  keyboard.AssignKey(0, 1, 0);
  for (int slot = 36; slot <= 39; ++slot) keyboard.AssignKey(1, slot, 0);
  for (int i = 0; i < 4; ++i) keyboard.AssignKey(1, 32 + i, MoveKeys[MoveKey][i]);
}

TDataFiles TGameMain::DataFiles() {
  TDataFiles files{{FontFile}, {}};
  for (const TDataFiles& mode : {TGameTitle::DataFiles(), BattleDataFiles()}) {
    files.Bitmaps.insert(files.Bitmaps.end(), mode.Bitmaps.begin(), mode.Bitmaps.end());
    files.Sounds.insert(files.Sounds.end(), mode.Sounds.begin(), mode.Sounds.end());
  }
  return files;
}

void TGameMain::CheckDataFiles() {
  // The battle is built behind the title: without this look a missing file of it would
  // end the game after the first picture. A file that is there but broken is still
  // found only when it is read.
  const TDataFiles files = DataFiles();
  for (const std::string& bitmap : files.Bitmaps) engine::TDGTextureList::CheckFile(bitmap);
  for (const std::string& sound : files.Sounds) engine::TDDSDWaveDataList::CheckFile(sound);
}

void TGameMain::LoadFont() {
  engine::TDGTextureEx* font = TextureList->LoadTexture(FontFile, "");
  font->SetColorKey({0, 0, font->Width(), font->Height()}, 0);
  PrintString->SetFont(font, 14, 20, 14, FontChars);
  PrintString->Spacing = 14;
}

std::optional<platform::TVector2> TGameMain::MovingSight() const {
  if (Paused || Mode != ModeBattle || !Battle || Battle->Fighter->Destroyed) return std::nullopt;
  return Battle->Sight->Position;
}

void TGameMain::Frame() {
  Form.DDIDEX->SetSight(MovingSight());
  JoyControl->Update();
  JoyControl->UpdateMouse();
  if (Form.InputSource != nullptr) Form.InputSource->InputRead(*this);
  if (DGCarad.TestCooperativeLevel() == platform::D3D_OK) {
    DGCarad.BeginScene();
    Scene->Clear(1, 0x00000000, 1.0f, 0);
    if (Paused) {
      PrintPauseScreen();
    } else {
      CurrentMode->Frame();
      if (CurrentMode->NextMode != ModeStay) SetMode(CurrentMode->NextMode);
      Fps->Update();
      if (ShowFps) {
        PrintString->Print(std::to_string(Fps->Rate) + "FPS", {0, 0}, AlignTopLeft, BlendAlpha,
                           White, 1, 1, FilterDefault, true, 0);
      }
    }
    if (OnBeforeRender) OnBeforeRender();
    Scene->Render();
    DGCarad.EndScene();
    DGCarad.Present();
  }
  CheckFunctionKeys();
  if (Form.InputSource != nullptr) Form.InputSource->FrameEnd(*this);
}

void TGameMain::PrintPauseScreen() {
  for (const TPauseLine& line : PauseLines) {
    PrintString->Print(line.Text, {0, line.Y}, AlignTopLeft, BlendAlpha, White, 1, 1, FilterDefault,
                       true, 0);
  }
}

void TGameMain::SetMode(uint8_t M) {
  Mode = M;
  if (M == ModeEnd) {
    Form.Application.Terminate();
    return;
  }
  if (M == ModeTitle) CurrentMode = Title.get();
  if (M == ModeBattle) {
    CreateBattle();
    CurrentMode = Battle.get();
  }
  CurrentMode->Start();
}

bool TGameMain::FunctionKeyPressed(int N) {
  return Form.FunctionKeyPressed(N);
}

void TGameMain::CheckFunctionKeys() {
  if (FunctionKeyPressed(1)) ShowFps = !ShowFps;
  if (FunctionKeyPressed(2)) Paused = !Paused;
  if (FunctionKeyPressed(3)) {
    Paused = false;
    SetMode(ModeTitle);
  }
  if (FunctionKeyPressed(4)) ToggleFullScreen();
}

void TGameMain::ToggleFullScreen() {
  if (DGCarad.WindowMode()) {
    DGCarad.SetClientSize(640, 480);
    DGCarad.SwitchToFullScreen(DisplayFormat);
  } else {
    DGCarad.SwitchToWindow();
    DGCarad.SetClientSize(WindowSize.X, WindowSize.Y);
  }
}

}  // namespace game
