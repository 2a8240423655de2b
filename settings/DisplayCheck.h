#pragma once

#include <optional>
#include <string>

namespace settings {

// Qt ends a program it cannot find a display for with an abort and advice to reinstall it. The
// settings program asks first: empty when the platform Qt will use (QT_QPA_PLATFORM, or X11 and
// Wayland when unset) can reach its display server, otherwise why not, in a few words.
std::optional<std::string> MissingDisplay();

}  // namespace settings
