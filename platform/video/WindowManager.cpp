#include "platform/video/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef MIRSEL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

#ifdef MIRSEL_HAVE_X11
// A window manager that follows the desktop conventions names its own check
// window on the root window; without one, nobody answers a full-screen request.
bool X11HasWindowManager(Display* XDisplay) {
  const Atom check = XInternAtom(XDisplay, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(XDisplay, DefaultRootWindow(XDisplay), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type == XA_WINDOW && count == 1;
}
#endif

}  // namespace

bool WindowManagerHandlesFullScreen(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info)) return true;
#ifdef MIRSEL_HAVE_X11
  if (info.subsystem == SDL_SYSWM_X11) return X11HasWindowManager(info.info.x11.display);
#endif
  return true;
}

}  // namespace platform
