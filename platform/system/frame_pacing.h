// The frame grid every screen runs on: the frame duration, calibrated once against the
// time-stamp counter, and the pacing each frame routine ends with, so that no frame is shorter
// than the duration (at most 200 frames a second) whatever the screen draws.
#pragma once

#include <cstdint>

namespace dxsystem {

// Time-stamp ticks per frame.
extern std::uint32_t frame_duration;

// Counts the ticks of a 100 ms sleep; a frame is a twentieth of them. Returns frame_duration.
std::uint32_t calibrate_frame_duration();
// The frame's start: the counter's low 32 bits.
std::uint32_t frame_start();
// Waits until frame_duration ticks have passed since `start` (the counter may wrap). The host
// does the waiting: the headless one moves its virtual clock, the SDL one sleeps most of it.
void pace_frame(std::uint32_t start);

}  // namespace dxsystem
