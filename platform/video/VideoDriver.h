#pragma once

#include <string>

namespace platform {

// The video driver SDL runs on ("x11", "wayland", "offscreen", ...); empty
// while SDL video has not started.
std::string CurrentVideoDriver();

}  // namespace platform
