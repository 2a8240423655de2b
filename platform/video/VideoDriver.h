#pragma once

#include <string>

namespace platform {

// The video driver SDL runs on ("x11", "wayland", "offscreen", ...); empty
// while SDL video has not started.
std::string CurrentVideoDriver();

// SDL runs on a driver that shows no window (offscreen or dummy, as headless
// runs and tests do).
bool WindowlessVideoDriver();

}  // namespace platform
