// The level's clock: two minutes shown counting down from the seconds counter of the platform's
// one-second timer (which only decides the time bonus), its drawing, and the switches of the
// counter the game screens use.
#pragma once

#include <cstdint>

namespace session {

inline constexpr std::uint32_t TIME_ALLOWANCE = 120;  // seconds

// The counter value the clock was last drawn for.
extern std::uint32_t shown_second;

// What the clock shows at t seconds: 1:59 during the first second, 0:00 from t = 119 on.
struct ClockReading {
  std::uint32_t minutes = 0, seconds = 0;
  bool operator==(const ClockReading&) const = default;
};
ClockReading ReadClock(std::uint32_t t);
// Whether the clock warns with "SFX\timeend.wav" at t: the last five seconds and 0:00 itself,
// t = 114 … 119.
bool ClockWarns(std::uint32_t t);

// Draws the clock for the seconds counter (live play only), warning when ClockWarns.
void DrawClock();

void ClockReset();  // counter := 0
void ClockStop();
void ClockRun();

}  // namespace session
