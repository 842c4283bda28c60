// The headless window: its client area is the game's screen size at a settable desktop position.
#include "platform/host/window_headless.h"

namespace dxsystem::host {

namespace {

std::int32_t origin_x = 0;
std::int32_t origin_y = 0;

void get_client_area(Rect& client, Rect& on_desktop) {
  client = Rect{0, 0, screen_width, screen_height};
  on_desktop = Rect{origin_x, origin_y, origin_x + screen_width, origin_y + screen_height};
}

}  // namespace

WindowTable headless_window_table() { return WindowTable{get_client_area}; }

namespace headless {
void set_client_origin(std::int32_t x, std::int32_t y) {
  origin_x = x;
  origin_y = y;
}
}  // namespace headless

}  // namespace dxsystem::host
