// The one-second game clock: window timer 2 counting seconds_counter while counting is on and the
// game window is active.
#pragma once

#include <cstdint>

namespace dxsystem {

inline constexpr std::uint32_t GAME_TIMER = 2;
inline constexpr std::uint8_t GAME_TIMER_RESET = 4;

// Starts timer 2 with the period 1000 div rate ms and switches counting on.
void start_game_timer(std::uint32_t rate);
// 4 resets seconds_counter; any other value becomes the counting flag (0 stops, non-zero counts).
void set_game_timer(std::uint8_t command);

}  // namespace dxsystem
