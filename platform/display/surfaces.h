// The two surfaces the game draws with: the primary surface (the screen) and the 800 x 600 back
// buffer in the screen's format, with the back buffer's pixel address and pitch that the software
// blend writes through. Made by init_surfaces at start-up and after every mode event.
#pragma once

#include <cstdint>

#include "platform/host/surface.h"

namespace dxsystem {

extern host::Surface* primary_surface;
extern host::Surface* back_buffer;
extern std::uint8_t* back_lock;   // the back buffer's pixels, from its last lock
extern std::uint32_t back_pitch;  // bytes per row

// Reads the capability records of the driver and of the emulation layer into driver_caps and
// soft_caps (GetCaps); returns the host's result.
std::uint32_t read_display_caps();
// The driver's free video memory less 100000, or 0 when that leaves nothing.
std::uint32_t free_video_memory();

// Creates the primary surface and the back buffer, reads the screen format, computes the pixel
// conversion and clears the back buffer. False when a surface cannot be made or locked.
bool init_surfaces(bool windowed);
// Bits per pixel of the primary surface; 0 when it cannot be read.
std::uint8_t get_BTPP();
// Locks and unlocks the back buffer; keeps the new address and pitch when both succeed.
void refresh_back_lock();
// Fills the back buffer with black and records the whole screen.
void clear_back_buffer();
// Releases the back buffer and the primary surface (shutdown).
void release_surfaces();

}  // namespace dxsystem
