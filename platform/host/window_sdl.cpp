// The SDL window: SDL reports the client area's position directly.
#include "platform/host/window_sdl.h"

#include <SDL.h>

#include "platform/host/display_sdl.h"

namespace dxsystem::host {

namespace {

void get_client_area(Rect& client, Rect& on_desktop) {
  int x = 0, y = 0;
  if (SDL_Window* w = sdl_host::attached_window()) SDL_GetWindowPosition(w, &x, &y);
  client = Rect{0, 0, screen_width, screen_height};
  on_desktop = Rect{x, y, x + screen_width, y + screen_height};
}

}  // namespace

WindowTable sdl_window_table() { return WindowTable{get_client_area}; }

}  // namespace dxsystem::host
