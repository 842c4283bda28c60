// The game clock's two calls; window timer 2's ticks are counted by the window procedure.
#include "platform/system/game_timer.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

void start_game_timer(std::uint32_t rate) {
  host::window.set_timer(app_window, GAME_TIMER, 1000 / std::max<std::uint32_t>(rate, 1));
  timer_counting = true;
}

void set_game_timer(std::uint8_t command) {
  if (command == GAME_TIMER_RESET) {
    seconds_counter = 0;
  } else {
    timer_counting = command != 0;
  }
}

}  // namespace dxsystem
