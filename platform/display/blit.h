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

// The frames of a colour-keyed sheet as runs of opaque pixels, found once when the sheet is made,
// so that the copy only moves blocks: per frame, each row's runs of pixels that differ from the
// key, in bytes. A row broken into many short runs is one run marked mixed and compared pixel by
// pixel. The runs of all rows of a frame form one list, so the copy is one flat loop.
struct OpaqueRun {
  std::uint16_t row = 0;     // within the frame
  std::uint16_t mixed = 0;   // a mixed row: its pixel count (the run is the whole row); else 0
  std::uint32_t at = 0;      // byte offset within the row
  std::uint32_t bytes = 0;
};
struct KeyedRuns {
  std::int32_t width = 0, height = 0;     // frame size in pixels
  std::vector<std::size_t> origin;        // per frame: byte offset of its first pixel in the sheet
  std::vector<std::uint32_t> first_run;   // per frame and one more: frame f is [first_run[f], first_run[f + 1])
  std::vector<OpaqueRun> runs;
  bool empty() const { return origin.empty(); }
};

// Appends the frame in `rect` of a surface, against the surface's colour key. All frames of one
// KeyedRuns have the same size.
void find_opaque_runs(const host::Surface& src, const Rect& rect, KeyedRuns& out);

// blt_fast with the key of frame `frame` of `src`, through its runs: the same pixels, with less
// comparing.
std::uint32_t blt_fast_runs(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                            const KeyedRuns& runs, std::uint32_t frame);

// A waiting copy onto the screen at (x, y) in desktop coordinates: with a clipper the window's
// client area (primary_rect) is all that is drawn, without one the whole display mode. Parts
// outside are cut off; the host learns what changed.
std::uint32_t blt_to_screen(host::Surface* screen, std::int32_t x, std::int32_t y, host::Surface* src,
                            const Rect& src_rect);

}  // namespace dxsystem
