#include "game/Main.h"

#include "game/GameMain.h"
#include "game/InputSource.h"
#include "platform/audio/DDSD.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/input/DDIDEX.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "platform/video/DGCarad.h"

namespace game {

TMainForm::TMainForm(platform::TApplication& AApplication, platform::TClock& AClock)
    : Application(AApplication), Clock(AClock) {
  DGCarad = std::make_unique<platform::TDGCarad>(Application, "MIRSEL");
  DDIDEX = std::make_unique<platform::TDDIDEX>(platform::TDDIDEX::TOpening::WhenAsked);
  Application.AddEventHandler([this](const SDL_Event& Event) { DDIDEX->HandleEvent(Event); });
  // The sound device opens, and the synthesizer loads, once the first picture
  // is on screen.
  DDSD = std::make_unique<platform::TDDSD>(32, platform::TDDSD::TOpening::WhenAsked);
  KbgmPlayer =
      std::make_unique<platform::TKbgmPlayer>(*DDSD, platform::TKbgmPlayer::TOpening::WhenAsked);
  FormCreate();
  DGCarad->Show();
}

void TMainForm::FormCreate() {
  // The clock sleeps to the exact due time by itself: no timer resolution to raise.
  Application.HideCursor();
  ClearFunctionKeys();
  LastFrameTime = 0;
  GameMain = std::make_unique<TGameMain>(*this);
  FrameInterval = 16;
  Application.OnKeyDown = [this](int32_t Key) { FormKeyDown(Key); };
  Application.OnIdle = [this](bool& Done) { AppIdle(Done); };
}

TMainForm::~TMainForm() {
  Application.OnIdle = nullptr;
  Application.OnKeyDown = nullptr;
  GameMain.reset();
  KbgmPlayer.reset();
  DDSD.reset();
  DDIDEX.reset();
  DGCarad.reset();
}

void TMainForm::RestartGame() {
  GameMain.reset();
  Application.Restart();
  if (!DGCarad->WindowMode()) DGCarad->SwitchToWindow();
  // The title's first stars come from the generator's starting state.
  platform::SetRandSeed(platform::InitialRandSeed);
  FormCreate();
}

void TMainForm::FormKeyDown(int32_t Key) {
  if (Key == platform::VK_ESCAPE) {
    Application.Terminate();
  } else if (Key >= platform::VK_F1 && Key <= platform::VK_F12) {
    FunctionKeys[Key - platform::VK_F1 + 1] = true;
  }
}

void TMainForm::ClearFunctionKeys() {
  FunctionKeys.fill(false);
  FunctionKeysRead = false;
}

bool TMainForm::FunctionKeyPressed(int N) {
  FunctionKeysRead = true;
  return FunctionKeys.at(N);
}

void TMainForm::AppIdle(bool& Done) {
  // A tune that waited for a fade-out starts as soon as the fade has ended.
  KbgmPlayer->Poll();
  bool active = Application.Active();
  if (InputSource != nullptr) active = InputSource->WindowActive(active);
  if (!active) {
    // Another window has the focus: pause, and sleep until messages come.
    GameMain->Paused = true;
    return;
  }
  // The hidden cursor needs no re-centring: relative mouse mode keeps it in
  // the window and reports motion beyond the screen edges.
  const int32_t level = DGCarad->TestCooperativeLevel();
  if (level == platform::D3DERR_DEVICENOTRESET) {
    DGCarad->Reset();
  } else if (level == platform::D3D_OK) {
    // Measured as a difference, so that the clock's wrap-around after 49.7
    // days does not stop the game.
    if (Clock.Milliseconds() - LastFrameTime >= FrameInterval) {
      LastFrameTime = Clock.Milliseconds();
      GameMain->Frame();
      // Joysticks, sound, the title's tune and the battle wait for this, so
      // that nothing slows the first picture; then the battle waits for the
      // tune, which is heard.
      if (InputSource == nullptr || InputSource->PadsWanted()) DDIDEX->OpenJoysticks();
      DDSD->OpenDevice();
      if (MusicHeard) KbgmPlayer->OpenInBackground();
      if (!KbgmPlayer->SynthesizerLoading()) GameMain->CreateBattle();
    }
    Application.IdleUntil(LastFrameTime + FrameInterval);
  }
  if (FunctionKeysRead) ClearFunctionKeys();
  Done = false;
}

}  // namespace game
