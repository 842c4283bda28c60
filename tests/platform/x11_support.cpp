// The X calls of the desktop tests.
#include "tests/platform/x11_support.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace x11_support {

// Finds the X window behind an SDL window and sends such a window a close request, over a display
// connection opened just for that call.
unsigned long window_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool send_close_request(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // Nonzero means only that Xlib could encode the event, not that the window acted on it.
  const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

}  // namespace x11_support
