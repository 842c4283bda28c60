// put_frame_keyed and the three blend routines.
#include "platform/display/draw.h"

#include <algorithm>
#include <bit>

#include "platform/bootlog/boot_log.h"
#include "platform/display/blit.h"
#include "platform/display/blit_kernels.h"
#include "platform/display/dirty_list.h"
#include "platform/display/image_table.h"
#include "platform/display/pixel_shifts.h"
#include "platform/display/surfaces.h"
#include "platform/host/dx_result.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// Draws frames of image sheets into the back buffer by two paths: keyed copies are handed to the
// blit functions, while blends walk the pixel rows themselves through addresses kept from the
// surfaces' locks. Both look the slot up with image_slot and add what they drew to the dirty list,
// from which update_screen later copies. Blends are called through put_frame_blend, which starts
// at 16 bits, so reload_procedures has to run when the screen has another depth.
PutFrameProc put_frame_blend = put_frame_blend16;

namespace {

// Frames fill the sheet row by row, as create_image lays them out: with 2 columns of 40 by 30
// pixels, frame 3 is column 1, row 1, so the rectangle is (40, 30, 80, 60).
Rect frame_rect(const ImageSlot& s, std::uint32_t frame) {
  const std::int32_t column = static_cast<std::int32_t>(frame % s.columns);
  const std::int32_t row = static_cast<std::int32_t>(frame / s.columns);
  return Rect{column * s.width, row * s.height, column * s.width + s.width, row * s.height + s.height};
}

BlendFormat blend_format() { return blend_format_of(screen_format); }

using BlendRow = void (*)(std::uint8_t*, const std::uint8_t*, int, const BlendFormat&);

// The blend of one depth: the frame at (x, y) cut to the back buffer, row by row through the
// sheet's and the back buffer's pixel addresses.
void blend(std::uint32_t bytes, BlendRow row_loop, std::uint32_t slot, std::uint32_t frame,
           std::int32_t x, std::int32_t y) {
  if (!drawing_enabled) return;
  const ImageSlot* s = image_slot(slot);
  if (s == nullptr || frame >= s->frames || back_buffer == nullptr || back_lock == nullptr) return;
  // A sheet or back buffer of another depth (before the rebuild after a depth change) is not
  // read with this routine's pixel size.
  if (s->sheet->format.bytes_pp() != bytes || back_buffer->format.bytes_pp() != bytes) return;
  const Rect source = frame_rect(*s, frame);
  const Rect whole{x, y, x + s->width, y + s->height};
  // With x = -10 and a width of 40, cut runs from 0 to 30 and the source address below starts 10
  // pixels into the frame, so the visible part keeps its place.
  const Rect cut{std::max(whole.left, 0), std::max(whole.top, 0), std::min(whole.right, back_buffer->width),
                 std::min(whole.bottom, back_buffer->height)};
  // Leaving before add_dirty_rect means that a frame wholly off the back buffer records nothing.
  if (cut.empty()) return;
  add_dirty_rect(cut);
  const BlendFormat f = blend_format();
  const int n = cut.width();
  for (std::int32_t row = cut.top; row < cut.bottom; ++row) {
    const std::uint8_t* src = s->pixels + static_cast<std::size_t>(source.top + row - y) * s->pitch +
                              static_cast<std::size_t>(source.left + cut.left - x) * bytes;
    std::uint8_t* dst = back_lock + static_cast<std::size_t>(row) * back_pitch + static_cast<std::size_t>(cut.left) * bytes;
    row_loop(dst, src, n, f);
  }
}

}  // namespace

void put_frame_keyed(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y) {
  if (!drawing_enabled) return;
  const ImageSlot* s = image_slot(slot);
  if (s == nullptr || frame >= s->frames) return;
  const std::uint32_t result = s->runs.empty() ? blt_fast(back_buffer, x, y, s->sheet, frame_rect(*s, frame), true)
                                               : blt_fast_runs(back_buffer, x, y, s->sheet, s->runs, frame);
  if (result == host::DD_OK)
    add_dirty_rect(Rect{x, y, x + s->width, y + s->height});
}

void put_frame_blend16(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y) {
  // The kernel pointer is read at each call, so a switch by use_simd_kernels takes effect with the
  // next blend.
  blend(2, blit_kernels.blend16, slot, frame, x, y);
}
void put_frame_blend24(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y) {
  blend(3, blit_kernels.blend24, slot, frame, x, y);
}
void put_frame_blend32(std::uint32_t slot, std::uint32_t frame, std::int32_t x, std::int32_t y) {
  blend(4, blit_kernels.blend32, slot, frame, x, y);
}

void reload_procedures(std::uint32_t bits) {
  log_value_unsigned("reload_procedures - ", bits);
  if (bits == 16) put_frame_blend = put_frame_blend16;
  else if (bits == 24) put_frame_blend = put_frame_blend24;
  else if (bits == 32) put_frame_blend = put_frame_blend32;
}

}  // namespace dxsystem
