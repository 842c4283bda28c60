// What the X server shows, for desktop tests of the real programs: the whole screen as an RGB
// picture (kept as PNG test outputs), and a look at whether a picture appears at a place of it.
// Kept apart from the tests because Xlib's macros collide with GoogleTest's names.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/png_capture.h"

namespace x11_screen {

// The screen of $DISPLAY; none when no X server answers.
std::optional<dxsystem::host::RgbImage> capture();

// The screen pixel at (x, y) as 0xRRGGBB.
std::uint32_t pixel_at(const dxsystem::host::RgbImage& screen, std::int32_t x, std::int32_t y);

}  // namespace x11_screen
