#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SXSceneEx.h"
#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "support/GameFolder.h"

namespace testing_support {

// A clock that moves only when the test says so.
class TFakeClock : public platform::TClock {
 public:
  uint32_t Now = 1000;
  uint32_t Milliseconds() const override { return Now; }
  void SleepUntil(uint32_t Due) override { Now = Due; }
};

// The real game in its window, run frame by frame through its own pump, with
// input injected as SDL events and what each frame queues kept for the test.
class TGameDriver {
 public:
  // The generator starts from its fixed state, as at a program start.
  // Without music the sound effects can be heard alone in a capture.
  explicit TGameDriver(const std::string& Ini = "", bool WithMusic = true)
      : Folder(Ini, true, WithMusic) {
    platform::SetRandSeed(platform::InitialRandSeed);
    Form = std::make_unique<game::TMainForm>(Application, Clock);
    Main().OnBeforeRender = [this] { Queued = Main().Scene->OverlayQueue(); };
  }

  game::TGameMain& Main() { return *Form->GameMain; }

  // One pass of the pump at the next due time: events, then one frame.
  void Frame() {
    Queued.clear();
    Application.ProcessMessages();
    Clock.Now = std::max(Clock.Now, Form->LastFrameTime + Form->FrameInterval);
    bool done = true;
    Form->AppIdle(done);
  }
  void Frames(int Count) {
    for (int i = 0; i < Count; ++i) Frame();
  }

  void Key(SDL_Scancode Code, bool Down) {
    SDL_Event event{};
    event.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = Down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = Code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(Code);
    SDL_PushEvent(&event);
  }
  void Mouse(uint8_t Button, bool Down) {
    SDL_Event event{};
    event.type = Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = Button;
    event.button.state = Down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
  void MouseMotion(int Dx, int Dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = Dx;
    event.motion.yrel = Dy;
    SDL_PushEvent(&event);
  }
  // A function key or Escape as the window sees it.
  void FunctionKey(SDL_Keycode Key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = Key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(Key);
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
  }

  // The polygons of the last frame's cell Name/Number, found by texture and rectangle.
  std::vector<platform::TSXPolygon> Drawn(const engine::TDGTexNameList& Cells, const char* Name,
                                          int32_t Number) const {
    platform::TDGTexture* texture = nullptr;
    platform::TRect rect{};
    platform::TVector2 centre{};
    std::vector<platform::TSXPolygon> found;
    if (!Cells.GetCell(Name, Number, texture, rect, centre)) return found;
    const float u = static_cast<float>(rect.Left) / texture->Width();
    const float v = static_cast<float>(rect.Top) / texture->Height();
    const float u2 = static_cast<float>(rect.Right) / texture->Width();
    for (const auto& p : Queued) {
      const float uMin = std::min(p.Vertices[0].U, p.Vertices[1].U);
      const float uMax = std::max(p.Vertices[0].U, p.Vertices[1].U);
      const float vMin = std::min(p.Vertices[0].V, p.Vertices[2].V);
      if (p.Texture == texture && uMin == u && uMax == u2 && vMin == v) found.push_back(p);
    }
    return found;
  }

  TGameFolder Folder;
  TFakeClock Clock;
  platform::TApplication Application;
  std::unique_ptr<game::TMainForm> Form;
  std::vector<platform::TSXPolygon> Queued;
};

}  // namespace testing_support
