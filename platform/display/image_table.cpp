// Image sheets: layout, creation with the pixel conversion, release and rebuilding.
#include "platform/display/image_table.h"

#include "platform/bootlog/boot_log.h"
#include "platform/display/blit.h"
#include "platform/display/pixel_shifts.h"
#include "platform/display/surfaces.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// Converts 16-bit picture blocks into sheets in the screen's pixel format and keeps them in
// numbered slots. create_image picks a grid with sheet_layout, converts one frame at a time in a
// scratch surface and copies it into the sheet; it fills the slot only once nothing more can fail.
// The drawing code then reaches the sheet through image_slot. The conversion uses screen_format
// and pixel_shifts, so both have to be set before create_image runs.
std::array<ImageSlot, IMAGE_SLOTS + 1> image_table;
bool dd_release = false;

namespace {

// Counts up until the next square passes n: 5 gives 2, since 9 is too large. The 64-bit product
// keeps the square from wrapping for large n.
std::uint32_t isqrt(std::uint32_t n) {
  std::uint32_t r = 0;
  while (std::uint64_t{r + 1} * (r + 1) <= n) ++r;
  return r;
}

// Low byte first: 0x34, 0x12 reads as 0x1234. The caller has to make sure that at + 1 lies inside
// the block.
std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void store_pixel(std::uint8_t* p, std::uint32_t bytes, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  if (bytes >= 3) p[2] = static_cast<std::uint8_t>(v >> 16);
  if (bytes == 4) p[3] = static_cast<std::uint8_t>(v >> 24);
}

bool fits_video_memory(std::uint64_t bytes) { return bytes < free_video_memory(); }

}  // namespace

SheetLayout sheet_layout(std::uint32_t n) {
  if (n == 0) return {1, 1};
  std::uint32_t root = isqrt(n);
  if (root * root == n) return {static_cast<std::uint16_t>(root), static_cast<std::uint16_t>(root)};
  std::uint32_t q = root + 1;
  std::uint64_t best = 0x0FFFFFFF;
  std::uint32_t a = q, b = q, best_a = q, best_b = q;
  const std::uint32_t limit = q + isqrt(q);
  // Lowers a while the grid still holds n frames, then raises b and starts again from q. For 5
  // frames it takes 3 by 3, then 2 by 3, rejects 1 by 3 and finds nothing smaller at b = 4, so the
  // sheet gets 2 columns and 3 rows with one cell spare.
  while (b <= limit) {
    if (std::uint64_t{a} * b >= n) {
      if (std::uint64_t{a} * b < best) {
        best = std::uint64_t{a} * b;
        best_a = a;
        best_b = b;
      }
      --a;
    } else {
      a = q;
      ++b;
    }
  }
  return {static_cast<std::uint16_t>(best_a), static_cast<std::uint16_t>(best_b)};
}

std::uint32_t create_image(std::span<const std::uint8_t> block, std::uint8_t flags, std::uint32_t key,
                           std::uint32_t number) {
  const host::PixelFormat format = screen_format;
  std::uint32_t slot = 0;
  for (std::uint32_t i = 1; i < IMAGE_SLOTS; ++i)
    if (image_table[i].sheet == nullptr && image_table[i].number == 0) {
      slot = i;
      break;
    }
  if (slot == 0) return 0;

  if (block.size() < 6) return 0;
  const std::uint16_t w = read16(block, 0), h = read16(block, 2), n = read16(block, 4);
  if (w == 0 || h == 0 || n == 0) return 0;
  const std::size_t frame_bytes = std::size_t{w} * h * 2;
  // The source has 2 bytes a pixel whatever the screen depth, after a header of three 16-bit
  // fields; this check keeps the reads in the conversion loop inside the block.
  if (block.size() < 6 + frame_bytes * n) return 0;
  const SheetLayout layout = sheet_layout(n);
  const std::uint32_t e = format.bits_pp == 24 ? 1 : 0;
  const std::uint32_t bytes = format.bytes_pp();

  host::MemoryKind memory = (flags & IMG_SYSMEM) ? host::MemoryKind::system : host::MemoryKind::video;
  if (memory == host::MemoryKind::video) {
    // Five frames of 40 by 30 at 16 bits need 3 * 2 * 2 * 30 * 40 = 14400 bytes. Even with room
    // for that, a keyed sheet goes to system memory when the driver reports no source colour key
    // for blits.
    std::uint64_t need = std::uint64_t{layout.rows + e} * (layout.columns + e) * bytes * h * w;
    if (!fits_video_memory(need) || format.bits_pp == 24 ||
        ((flags & IMG_COLORKEY) && !(driver_caps.ckey_caps & DDCKEYCAPS_SRCBLT)))
      memory = host::MemoryKind::system;
  }

  host::SurfaceRequest sheet_request;
  sheet_request.width = static_cast<std::int32_t>(layout.columns * w + e);
  sheet_request.height = static_cast<std::int32_t>(layout.rows * h + e);
  sheet_request.memory = memory;
  sheet_request.format = format;
  host::Surface* sheet = nullptr;
  if (host::display.create_surface(sheet_request, sheet) != host::DD_OK || sheet == nullptr) return 0;
  if (flags & IMG_COLORKEY) {
    sheet->has_color_key = true;
    sheet->color_key = key;
  }
  std::uint8_t* sheet_pixels = nullptr;
  std::uint32_t sheet_pitch = 0;
  // The address and pitch are kept in the slot, and the blends read the sheet through them.
  if (host::lock_surface(sheet, &sheet_pixels, &sheet_pitch) != host::DD_OK) {
    host::display.release_surface(sheet);
    return 0;
  }

  host::SurfaceRequest frame_request;
  frame_request.width = w;
  frame_request.height = h;
  frame_request.memory = host::MemoryKind::system;
  frame_request.format = format;
  host::Surface* frame = nullptr;
  if (host::display.create_surface(frame_request, frame) != host::DD_OK || frame == nullptr) {
    host::display.release_surface(sheet);
    return 0;
  }

  if (format.bits_pp != 16 && format.bits_pp != 24 && format.bits_pp != 32) {
    log_line("bad RGB.BITS_PP - !!!");
    host::display.release_surface(frame);
    host::display.release_surface(sheet);
    return 0;
  }

  const PixelShifts shifts = pixel_shifts;
  std::uint32_t column = 0, row = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::size_t base = 6 + k * frame_bytes;
    for (std::uint32_t y = 0; y < h; ++y) {
      std::uint8_t* out = frame->row(static_cast<std::int32_t>(y));
      const std::size_t in = base + std::size_t{y} * w * 2;
      for (std::uint32_t x = 0; x < w; ++x)
        store_pixel(out + x * bytes, bytes, convert_pixel(read16(block, in + x * 2), shifts));
    }
    blt_fast(sheet, static_cast<std::int32_t>(column * w), static_cast<std::int32_t>(row * h), frame,
             frame->bounds(), false);
    if (++column == layout.columns) {
      column = 0;
      ++row;
    }
  }
  host::display.release_surface(frame);

  // The runs are searched in the finished sheet, so this has to follow the last frame's copy.
  // Frames are taken in order because put_frame_keyed picks their runs by frame number.
  ImageSlot& s = image_table[slot];
  s.runs = KeyedRuns{};
  if (flags & IMG_COLORKEY) {
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::int32_t left = static_cast<std::int32_t>((k % layout.columns) * w);
      const std::int32_t top = static_cast<std::int32_t>((k / layout.columns) * h);
      find_opaque_runs(*sheet, Rect{left, top, left + w, top + h}, s.runs);
    }
  }
  s.number = number;
  s.width = w;
  s.height = h;
  s.columns = layout.columns;
  s.rows = layout.rows;
  s.frames = n;
  s.sheet = sheet;
  s.flags = flags;
  s.pixels = sheet_pixels;
  s.pitch = sheet_pitch;
  return slot;
}

void free_image(std::uint32_t slot) {
  if (slot == 0 || slot > IMAGE_SLOTS) return;
  ImageSlot& s = image_table[slot];
  if (s.sheet != nullptr) host::display.release_surface(s.sheet);
  // The fresh slot also drops the pixel address and the runs, which described the released sheet.
  s = ImageSlot{};
}

void free_all_images() {
  for (std::uint32_t i = 1; i <= IMAGE_SLOTS; ++i) free_image(i);
}

const ImageSlot* image_slot(std::uint32_t slot) {
  if (slot == 0 || slot > IMAGE_SLOTS || image_table[slot].sheet == nullptr) return nullptr;
  return &image_table[slot];
}

void check_image_list() {
  log_line("check_image_list");
  for (std::uint32_t i = 1; i <= IMAGE_SLOTS; ++i) {
    ImageSlot& s = image_table[i];
    if (s.number == 0 || s.number >= FIRST_UNRELOADED_IMAGE) continue;
    if (!dd_release && !(s.sheet != nullptr && s.sheet->lost)) continue;
    // Saved first, because free_image clears the slot it is read from.
    const std::uint32_t number = s.number;
    free_image(i);
    image_reload_handler(number);
  }
  // Cleared only after the loop, since the test for each slot reads it.
  dd_release = false;
  log_line("check_image_list");
}

}  // namespace dxsystem
