#pragma once

struct SDL_Window;

namespace platform {

// Whether something else (a window manager) resizes the game's window when
// it asks for full screen. Everywhere but under an X server without a window
// manager, where the request goes unanswered and the window keeps its size.
bool WindowManagerHandlesFullScreen(SDL_Window* Window);

}  // namespace platform
