// What the desktop tests need of the X server directly, kept apart because Xlib's macros collide
// with GoogleTest's names.
#pragma once

#include <SDL.h>

namespace x11_support {

// The X window of an SDL window (0 when it has none).
unsigned long window_of(SDL_Window* window);
// Sends the window what a window manager's close button sends: WM_DELETE_WINDOW.
bool send_close_request(unsigned long window);

}  // namespace x11_support
