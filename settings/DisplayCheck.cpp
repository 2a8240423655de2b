/*
 * Decides before Qt starts whether any display can be reached. It reads QT_QPA_PLATFORM into a
 * list of platform names, or uses wayland then xcb when none is given, and tries each name in
 * turn. X11 is tested with a real xcb connection and Wayland by connecting to its Unix socket. The
 * first platform that connects, or any name this code does not test, ends the check with no
 * reason; otherwise the reason from the last platform tried is returned.
 */
#include "settings/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace settings {

namespace {

// An unset variable reads as an empty string, the same as one set to nothing.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "xcb;wayland:option" names xcb and wayland; Qt tries them in turn.
std::vector<std::string> PlatformNames(std::string_view list) {
  // Example: "xcb;wayland:opt;" gives {"xcb", "wayland"}; text from ':' on is dropped and empty
  // items are skipped.
  std::vector<std::string> names;
  while (!list.empty()) {
    const size_t end = list.find(';');
    std::string_view item = list.substr(0, end);
    item = item.substr(0, item.find(':'));
    if (!item.empty()) names.emplace_back(item);
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
  }
  return names;
}

std::optional<std::string> MissingX11() {
  const std::string display = Environment("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  if (failed) return "cannot connect to X server " + display;
  return std::nullopt;
}

std::optional<std::string> MissingWayland() {
  // Any value in WAYLAND_SOCKET passes without a test.
  if (!Environment("WAYLAND_SOCKET").empty()) return std::nullopt;
  std::string socketPath = Environment("WAYLAND_DISPLAY");
  if (socketPath.empty()) return "WAYLAND_DISPLAY is not set";
  // A relative name is joined to XDG_RUNTIME_DIR, so "wayland-0" under "/run/user/1000" becomes
  // "/run/user/1000/wayland-0".
  if (socketPath.front() != '/') {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return "XDG_RUNTIME_DIR is not set";
    socketPath = runtime + "/" + socketPath;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path has to hold the path plus its terminating null, hence the >= test.
  if (socketPath.size() >= sizeof address.sun_path) return "Wayland socket name too long";
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool connected =
      fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // The socket is closed whether or not the connect worked; only the result of the connect is
  // kept.
  if (fd >= 0) ::close(fd);
  if (!connected) return "cannot connect to Wayland display " + socketPath;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MissingDisplay() {
  std::vector<std::string> names = PlatformNames(Environment("QT_QPA_PLATFORM"));
  if (names.empty()) names = {"wayland", "xcb"};
  std::optional<std::string> reason;
  for (const std::string& name : names) {
    if (name == "xcb") {
      reason = MissingX11();
    } else if (name == "wayland" || name.rfind("wayland-", 0) == 0) {
      reason = MissingWayland();
    } else {
      return std::nullopt;  // offscreen, vnc, eglfs ...: Qt knows best
    }
    if (!reason) return std::nullopt;
  }
  // Without a platform asked for, the X11 reason is the one most players can act on.
  return reason;
}

}  // namespace settings
