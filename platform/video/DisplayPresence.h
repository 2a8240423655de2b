#pragma once

namespace platform {

// Whether the system names a display to open windows on. Under X11 or Wayland that is DISPLAY
// or WAYLAND_DISPLAY; a Windows desktop is always there.
bool DisplayNamed();

}  // namespace platform
