// The level's clock: two minutes shown counting down from the seconds counter of the platform's
// one-second timer (which only decides the time bonus), its drawing, and the switches of the
// counter the game screens use.
#pragma once

#include <cstdint>

namespace session {

inline constexpr std::uint32_t TIME_ALLOWANCE = 120;  // seconds

// The counter value the clock was last drawn for.
extern std::uint32_t shown_second;

// Draws the clock for the seconds counter (live play only); "SFX\timeend.wav" plays at t = 114 … 119.
void DrawClock();

void ClockReset();  // counter := 0
void ClockStop();
void ClockRun();

}  // namespace session
