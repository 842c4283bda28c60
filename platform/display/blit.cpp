// Surface-to-surface copies through the row loops of blit_kernels.
#include "platform/display/blit.h"

#include <algorithm>
#include <cstring>

#include "platform/display/blit_kernels.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"

namespace dxsystem {

namespace {

bool inside(const Rect& r, const host::Surface& s) {
  return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height && !r.empty();
}

void copy_rows(host::Surface* dst, std::int32_t x, std::int32_t y, const host::Surface* src,
               const Rect& r, bool keyed) {
  const std::uint32_t bytes = src->format.bytes_pp();
  const int n = r.width();
  for (std::int32_t row = 0; row < r.height(); ++row) {
    std::uint8_t* d = dst->row(y + row) + static_cast<std::size_t>(x) * bytes;
    const std::uint8_t* s = src->row(r.top + row) + static_cast<std::size_t>(r.left) * bytes;
    if (!keyed) {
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

}  // namespace

std::uint32_t blt_fast(host::Surface* dst, std::int32_t x, std::int32_t y, host::Surface* src,
                       const Rect& src_rect, bool keyed) {
  if (dst == nullptr || src == nullptr) return host::DDERR_INVALIDPARAMS;
  if (dst->lost || src->lost) return host::DDERR_SURFACELOST;
  if (dst->format.bytes_pp() != src->format.bytes_pp()) return host::DDERR_INVALIDPARAMS;
  Rect target{x, y, x + src_rect.width(), y + src_rect.height()};
  if (!inside(src_rect, *src) || !inside(target, *dst)) return host::DDERR_INVALIDRECT;
  copy_rows(dst, x, y, src, src_rect, keyed && src->has_color_key);
  if (dst->primary) host::display.primary_changed(target);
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
  if (x < 0) { source.left -= x; x = 0; }
  if (y < 0) { source.top -= y; y = 0; }
  source.right = std::min(source.right, source.left + (screen->width - x));
  source.bottom = std::min(source.bottom, source.top + (screen->height - y));
  if (source.empty()) return host::DD_OK;
  copy_rows(screen, x, y, src, source, false);
  if (screen->primary) host::display.primary_changed(Rect{x, y, x + source.width(), y + source.height()});
  return host::DD_OK;
}

}  // namespace dxsystem
