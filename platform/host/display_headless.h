// The headless host's display: a virtual desktop of any size in the 15, 16, 24 or 32-bit format,
// display modes set and restored on it, and the events a test provokes — surface loss, failing
// surface creations, other capabilities. Nothing here needs a display or SDL.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace dxsystem::host {

DisplayTable headless_display_table();

namespace headless {

// The virtual desktop and the display mode (the desktop again until a mode is set). Depth 15 is
// the 5-5-5 screen (reported with 16 bits per pixel), 16 the 5-6-5 one.
void set_desktop(std::uint32_t width, std::uint32_t height, std::uint32_t depth);
ModeRecord desktop_mode();
ModeRecord current_mode();
PixelFormat current_format();

void set_caps(const DisplayCaps& driver, const DisplayCaps& emulation);

// The next `count` surface creations fail with DDERR_OUTOFMEMORY (primary and off-screen alike).
void fail_surface_creations(int count);
// Surface loss as a switch away from the game or a device reset causes it.
void inject_surface_loss(LossScope scope);
void inject_surface_loss(Surface* surface);

// Presents that found something changed, and the area changed since the last present.
std::uint32_t present_count();

// Desktop 1024 x 768 x 16, driver with source-key blits and 16 MB free, no failures, no presents.
void reset();

}  // namespace headless
}  // namespace dxsystem::host
