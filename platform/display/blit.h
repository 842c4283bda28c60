// Copies between surfaces, standing in for DirectDraw's BltFast and Blt: same pixel format on
// both sides, optional source colour key, no stretching.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/surface.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// A fast copy of the source rectangle to (x, y): refused (DDERR_INVALIDRECT, nothing drawn) when
// either rectangle does not lie wholly inside its surface, DDERR_SURFACELOST when a surface is
// lost. With keyed, source pixels equal to the source's colour key leave the destination.
std::uint32_t blt_fast(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                       const Rect& src_rect, bool keyed);

// A colour-keyed frame as runs of opaque pixels, found once when the sheet is made: per row, the
// runs of pixels that differ from the key (each after a number of key pixels), so the copy only
// moves blocks. A row broken into many short runs is marked mixed and compared pixel by pixel.
struct OpaqueRun {
  std::uint16_t skip = 0;   // key pixels before the run, from the end of the previous one
  std::uint16_t count = 0;  // pixels of the run
};
struct KeyedRow {
  std::uint32_t first_run = 0;
  std::uint16_t run_count = 0;
  bool mixed = false;
};
struct KeyedRuns {
  std::vector<KeyedRow> rows;
  std::vector<OpaqueRun> runs;
};

// Appends the rows of one rectangle of a surface, against the surface's colour key.
void find_opaque_runs(const host::Surface& src, const Rect& rect, KeyedRuns& out);

// blt_fast with the key, through the runs of the source rectangle's rows (rows[0] is its first
// row): the same pixels, with less comparing.
std::uint32_t blt_fast_runs(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                            const Rect& src_rect, const KeyedRuns& runs, std::size_t first_row);

// A waiting copy onto the screen at (x, y) in desktop coordinates: with a clipper the window's
// client area (primary_rect) is all that is drawn, without one the whole display mode. Parts
// outside are cut off; the host learns what changed.
std::uint32_t blt_to_screen(host::Surface* screen, std::int32_t x, std::int32_t y, host::Surface* src,
                            const Rect& src_rect);

}  // namespace dxsystem
