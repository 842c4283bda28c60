// Surface-to-surface copies through the row loops of blit_kernels.
#include "platform/display/blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display/blit_kernels.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"

namespace dxsystem {

namespace {

// The right and bottom edges are exclusive, so a rectangle may end exactly at the surface's width
// and height. An empty rectangle counts as outside, which makes the fast copies refuse it.
bool inside(const Rect& r, const host::Surface& s) {
  return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height && !r.empty();
}

// Checks nothing itself: callers must have validated or clipped both rectangles. The source's
// pixel size is used for both surfaces, so their formats must match in bytes per pixel.
void copy_rows(host::Surface* dst, std::int32_t x, std::int32_t y, const host::Surface* src,
               const Rect& r, bool keyed) {
  const std::uint32_t bytes = src->format.bytes_pp();
  const int n = r.width();
  for (std::int32_t row = 0; row < r.height(); ++row) {
    std::uint8_t* d = dst->row(y + row) + static_cast<std::size_t>(x) * bytes;
    const std::uint8_t* s = src->row(r.top + row) + static_cast<std::size_t>(r.left) * bytes;
    if (!keyed) {
      // Source and destination may share a surface, and memmove keeps a single row correct when
      // its bytes overlap.
      std::memmove(d, s, static_cast<std::size_t>(n) * bytes);
    } else if (bytes == 2) {
      blit_kernels.keyed16(d, s, n, src->color_key);
    } else if (bytes == 3) {
      blit_kernels.keyed24(d, s, n, src->color_key);
    } else {
      blit_kernels.keyed32(d, s, n, src->color_key);
    }
  }
}

// The null test comes first because the later tests dereference both surfaces. The target takes
// its size from the source rectangle, and nothing is clipped: one pixel over an edge refuses the
// whole copy.
std::uint32_t check_fast_copy(const host::Surface* dst, std::int32_t x, std::int32_t y, const host::Surface* src,
                              const Rect& src_rect) {
  if (dst == nullptr || src == nullptr) return host::DDERR_INVALIDPARAMS;
  if (dst->lost || src->lost) return host::DDERR_SURFACELOST;
  if (dst->format.bytes_pp() != src->format.bytes_pp()) return host::DDERR_INVALIDPARAMS;
  Rect target{x, y, x + src_rect.width(), y + src_rect.height()};
  if (!inside(src_rect, *src) || !inside(target, *dst)) return host::DDERR_INVALIDRECT;
  return host::DD_OK;
}

// Copies a run of a sprite row. Runs are short (a block or glyph row, up to 64 pixels of 32 bits),
// where a library memcpy spends more on choosing its method than on the copy: 16-byte moves, the
// last one overlapping.
inline void copy_run(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
#if defined(__SSE2__)
  if (n > 256) {
    std::memcpy(d, s, n);
    return;
  }
  if (n >= 16) {
    std::size_t i = 0;
    // The strict comparison leaves 1 to 16 bytes for the closing move, which ends exactly at n.
    // For n = 40 the moves start at 0, 16 and 24; for n = 16 only the closing one runs.
    for (; i + 16 < n; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
    return;
  }
  // Two 8-byte halves cover 8 to 15 bytes by overlapping: for n = 12 they are bytes 0-7 and 4-11.
  if (n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
    return;
  }
#endif
  std::memcpy(d, s, n);
}

// Builds the value with the lowest byte first, so the bytes 11 22 33 (hex) give 0x332211, the same
// order as load24 in the kernels.
std::uint32_t pixel_of(const std::uint8_t* p, std::uint32_t bytes) {
  std::uint32_t v = 0;
  for (std::uint32_t b = 0; b < bytes; ++b) v |= std::uint32_t{p[b]} << (8 * b);
  return v;
}

}  // namespace

std::uint32_t blt_fast(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                       const Rect& src_rect, bool keyed) {
  if (std::uint32_t result = check_fast_copy(dst, x, y, src, src_rect); result != host::DD_OK) return result;
  // A keyed request on a source without a colour key becomes a plain copy.
  copy_rows(dst, x, y, src, src_rect, keyed && src->has_color_key);
  if (dst->primary) host::display.primary_changed(Rect{x, y, x + src_rect.width(), y + src_rect.height()});
  return host::DD_OK;
}

// A rectangle outside the surface appends nothing, so it takes up no frame number and later frames
// move down by one.
void find_opaque_runs(const host::Surface& src, const Rect& rect, KeyedRuns& out) {
  if (!inside(rect, src)) return;
  const std::uint32_t bytes = src.format.bytes_pp();
  // Key bits above the pixel size would never match pixel_of. Four bytes need their own case,
  // because shifting a 32-bit value by 32 is undefined.
  const std::uint32_t key = src.color_key & (bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1);
  const int w = rect.width();
  out.width = w;
  out.height = rect.height();
  out.origin.push_back(static_cast<std::size_t>(rect.top) * src.pitch + static_cast<std::size_t>(rect.left) * bytes);
  // The leading 0 keeps first_run one entry longer than origin, so that first_run[frame + 1]
  // exists for the last frame too.
  if (out.first_run.empty()) out.first_run.push_back(0);
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* row = src.row(y) + static_cast<std::size_t>(rect.left) * bytes;
    const std::size_t first = out.runs.size();
    const auto frame_row = static_cast<std::uint16_t>(y - rect.top);
    int at = 0;
    // With 2-byte pixels, a row of 8 whose pixels 0, 1 and 5 are the key gives runs at byte 4 (6
    // bytes) and byte 12 (4 bytes). A wholly transparent row adds none.
    while (at < w) {
      while (at < w && pixel_of(row + at * bytes, bytes) == key) ++at;
      if (at == w) break;
      const int start = at;
      while (at < w && pixel_of(row + at * bytes, bytes) != key) ++at;
      out.runs.push_back(OpaqueRun{frame_row, 0, static_cast<std::uint32_t>(start) * bytes,
                                   static_cast<std::uint32_t>(at - start) * bytes});
    }
    // Runs shorter than a SIMD group on average copy slower than the comparing loop.
    const std::size_t count = out.runs.size() - first;
    // For a width of 32, four runs stay (4 × 8 is not above 32), while five are replaced by one
    // mixed run over the whole row. One or two runs always stay.
    if (count > 2 && count * 8 > static_cast<std::size_t>(w)) {
      out.runs.resize(first);
      out.runs.push_back(OpaqueRun{frame_row, static_cast<std::uint16_t>(w), 0, static_cast<std::uint32_t>(w) * bytes});
    }
  }
  out.first_run.push_back(static_cast<std::uint32_t>(out.runs.size()));
}

std::uint32_t blt_fast_runs(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                            const KeyedRuns& runs, std::uint32_t frame) {
  if (frame >= runs.origin.size()) return host::DDERR_INVALIDPARAMS;
  const Rect source{0, 0, runs.width, runs.height};
  // This tests the frame's size against the sheet, not its position. The position was tested when
  // the runs were found, so src must still have the pitch and pixel size it had then.
  if (std::uint32_t result = check_fast_copy(dst, x, y, src, source); result != host::DD_OK) return result;
  const std::uint32_t bytes = src->format.bytes_pp();
  const auto keyed = bytes == 2 ? blit_kernels.keyed16 : bytes == 3 ? blit_kernels.keyed24 : blit_kernels.keyed32;
  // Every address in locals: the copies write through byte pointers, which may alias the
  // surfaces' and the runs' own fields, so nothing is read back from them inside the loop.
  const std::size_t dst_pitch = dst->pitch, src_pitch = src->pitch;
  std::uint8_t* const to = dst->row(y) + static_cast<std::size_t>(x) * bytes;
  const std::uint8_t* const from = src->pixels.data() + runs.origin[frame];
  const std::uint32_t key = src->color_key;
  const OpaqueRun* run = runs.runs.data() + runs.first_run[frame];
  const OpaqueRun* const end = runs.runs.data() + runs.first_run[frame + 1];
  for (; run != end; ++run) {
    std::uint8_t* d = to + run->row * dst_pitch + run->at;
    const std::uint8_t* s = from + run->row * src_pitch + run->at;
    // The keyed kernels count pixels and copy_run counts bytes, hence the two different fields.
    if (run->mixed != 0) keyed(d, s, run->mixed, key);
    else copy_run(d, s, run->bytes);
  }
  if (dst->primary) host::display.primary_changed(Rect{x, y, x + runs.width, y + runs.height});
  return host::DD_OK;
}

std::uint32_t blt_to_screen(host::Surface* screen, std::int32_t x, std::int32_t y, host::Surface* src,
                            const Rect& src_rect) {
  if (screen == nullptr || src == nullptr) return host::DDERR_INVALIDPARAMS;
  if (screen->lost || src->lost) return host::DDERR_SURFACELOST;
  if (screen->format.bytes_pp() != src->format.bytes_pp()) return host::DDERR_INVALIDPARAMS;
  if (!inside(src_rect, *src)) return host::DDERR_INVALIDRECT;
  // Desktop coordinates to the screen's memory: the client area starts at primary_rect's corner.
  if (screen->clipper) {
    x -= primary_rect.left;
    y -= primary_rect.top;
  }
  Rect source = src_rect;
  // x is negative here, so subtracting it moves the source edge inwards: x = -10 skips the first
  // 10 columns and draws from column 0.
  if (x < 0) { source.left -= x; x = 0; }
  if (y < 0) { source.top -= y; y = 0; }
  // On a screen 640 wide, x = 600 leaves at most 40 columns.
  source.right = std::min(source.right, source.left + (screen->width - x));
  source.bottom = std::min(source.bottom, source.top + (screen->height - y));
  // A copy wholly off the screen is a success that draws and reports nothing.
  if (source.empty()) return host::DD_OK;
  copy_rows(screen, x, y, src, source, false);
  if (screen->primary) host::display.primary_changed(Rect{x, y, x + source.width(), y + source.height()});
  return host::DD_OK;
}

}  // namespace dxsystem
