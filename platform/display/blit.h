// Copies between surfaces, standing in for DirectDraw's BltFast and Blt: same pixel format on
// both sides, optional source colour key, no stretching.
#pragma once

#include <cstdint>

#include "platform/host/surface.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// A fast copy of the source rectangle to (x, y): refused (DDERR_INVALIDRECT, nothing drawn) when
// either rectangle does not lie wholly inside its surface, DDERR_SURFACELOST when a surface is
// lost. With keyed, source pixels equal to the source's colour key leave the destination.
std::uint32_t blt_fast(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                       const Rect& src_rect, bool keyed);

// A waiting copy onto the screen at (x, y) in desktop coordinates: with a clipper the window's
// client area (primary_rect) is all that is drawn, without one the whole display mode. Parts
// outside are cut off; the host learns what changed.
std::uint32_t blt_to_screen(host::Surface* screen, std::int32_t x, std::int32_t y, host::Surface* src,
                            const Rect& src_rect);

}  // namespace dxsystem
