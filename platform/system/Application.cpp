/*
 * Starts and stops SDL for the application object, and hands each event taken off the queue to the
 * registered handlers before acting on it itself: ending the loop on quit, tracking focus and
 * minimising for Active, and passing Escape and F1..F12 to OnKeyDown. IdlePass is one pass of the
 * loop, messages first and then the idle handler.
 */
#include "platform/system/Application.h"

#include <SDL.h>

#include "config/Utf8Path.h"
#include "platform/system/Fatal.h"

namespace platform {

TApplication::TApplication() {
  // Joystick input arrives also while another window has the keyboard focus
  // (and under the offscreen driver, which has no focus at all).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) FatalSdlError("cannot start SDL video");
}

TApplication::~TApplication() {
  SDL_Quit();
}

void TApplication::AddEventHandler(std::function<void(const SDL_Event&)> Handler) {
  EventHandlers.push_back(std::move(Handler));
}

bool TApplication::IdlePass(bool& Done) {
  ProcessMessages();
  // A quit among the messages ends the pass before the idle handler runs.
  if (Terminated_) return false;
  Done = true;
  // A due time lasts one pass only: a handler that does not call IdleUntil again names none.
  WaitDue.reset();
  if (OnIdle) OnIdle(Done);
  return !Terminated_;
}

void TApplication::Dispatch(const SDL_Event& Event) {
  // The handlers see every event, the quit and window events too, before this object reacts to
  // them.
  for (auto& handler : EventHandlers) handler(Event);
  switch (Event.type) {
    case SDL_QUIT:
      Terminate();
      break;
    case SDL_WINDOWEVENT:
      switch (Event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Focused = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Focused = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          Minimised = false;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = Event.key.keysym.sym;
      if (!OnKeyDown) break;
      if (key == SDLK_ESCAPE) {
        OnKeyDown(VK_ESCAPE);
      } else if (key >= SDLK_F1 && key <= SDLK_F12) {
        // SDL's F-key codes run in order, so F5 gives 112 + 4 = 116.
        OnKeyDown(VK_F1 + static_cast<int32_t>(key - SDLK_F1));
      }
      break;
    }
    default:
      break;
  }
}

void TApplication::HideCursor() {
  SDL_ShowCursor(SDL_DISABLE);
  // Not every video driver has relative motion (the offscreen one has not).
  SDL_SetRelativeMouseMode(SDL_TRUE);
}

std::filesystem::path TApplication::ProgramFolder() {
  char* base = SDL_GetBasePath();
  // SDL returns null when it cannot tell; the string it returns must go back through SDL_free.
  if (base == nullptr) return {};
  std::filesystem::path folder = config::PathFromUtf8(base);
  SDL_free(base);
  return folder;
}

}  // namespace platform
