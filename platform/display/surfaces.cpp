// Primary surface and back buffer: creation, the screen format, locks and clearing.
#include "platform/display/surfaces.h"

#include <cstring>

#include "platform/bootlog/boot_log.h"
#include "platform/display/dirty_list.h"
#include "platform/display/pixel_shifts.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// Creates and releases the two surfaces that drawing and presenting share, and keeps the back
// buffer's pixel address and pitch for code that writes to it directly. init_surfaces works in a
// fixed order: the primary surface comes first because its format becomes screen_format, from
// which the back buffer and the pixel conversion are then made. Image sheets made earlier in
// another format are not touched here; check_image_list rebuilds those.
host::Surface* primary_surface = nullptr;
host::Surface* back_buffer = nullptr;
std::uint8_t* back_lock = nullptr;
std::uint32_t back_pitch = 0;

namespace {

// The address and pitch go together with the surface: blend tests back_lock, so it does not write
// through the address of a released buffer.
void release_back_buffer() {
  if (back_buffer != nullptr) host::display.release_surface(back_buffer);
  back_buffer = nullptr;
  back_lock = nullptr;
  back_pitch = 0;
}

void release_primary() {
  if (primary_surface != nullptr) host::display.release_surface(primary_surface);
  primary_surface = nullptr;
}

// Lock and unlock, as the layer does to learn where a surface's pixels are.
bool lock_and_unlock(host::Surface* surface, std::uint8_t** address, std::uint32_t* pitch) {
  return host::lock_surface(surface, address, pitch) == host::DD_OK;
}

}  // namespace

std::uint32_t read_display_caps() {
  std::uint32_t result = host::display.get_caps(driver_caps, soft_caps);
  last_dx_result = result;
  return result;
}

// Holds back 100000 bytes and stops at 0, where the unsigned difference would wrap: 150000
// reported gives 50000, 80000 gives 0.
std::uint32_t free_video_memory() {
  return driver_caps.free_video_memory > 100000 ? driver_caps.free_video_memory - 100000 : 0;
}

bool init_surfaces(bool windowed) {
  log_separator('-', 19);
  log_line("start init_surfaces");
  log_separator('-', 19);

  release_primary();
  host::SurfaceRequest primary_request;
  primary_request.primary = true;
  std::uint32_t result = host::display.create_surface(primary_request, primary_surface);
  last_dx_result = result;
  log_value_result("createsurface (p) - ", result, DxForm::full);
  if (result != host::DD_OK) return false;

  screen_format = primary_surface->format;
  log_value_unsigned("screen_x  - ", static_cast<std::uint32_t>(primary_surface->mode_width));
  log_value_unsigned("screen_y  - ", static_cast<std::uint32_t>(primary_surface->mode_height));
  log_value_unsigned("mode_btpp - ", screen_format.bits_pp);
  log_value_unsigned("mask_r    - ", screen_format.mask_r);
  log_value_unsigned("mask_g    - ", screen_format.mask_g);
  log_value_unsigned("mask_b    - ", screen_format.mask_b);

  if (windowed) {
    // update_screen adds the corner of primary_rect to each copy, so the client area has to be
    // known before the first present.
    host::window.get_client_area(client_rect, primary_rect);
    host::attach_clipper(primary_surface, screen_width, screen_height);
  }

  release_back_buffer();
  host::SurfaceRequest back_request;
  back_request.width = screen_width;
  back_request.height = screen_height;
  back_request.format = screen_format;
  // At 16 bits this is 2 * 800 * 600 = 960000 bytes, so a free figure of 960000 or less puts the
  // back buffer in system memory.
  std::uint64_t back_bytes = std::uint64_t{screen_format.bytes_pp()} * 800u * 600u;
  back_request.memory = back_bytes < free_video_memory() ? host::MemoryKind::video : host::MemoryKind::system;
  result = host::display.create_surface(back_request, back_buffer);
  last_dx_result = result;
  log_value_result("createsurface (b) - ", result, DxForm::low16);
  if (result != host::DD_OK) return false;

  std::uint8_t* address = nullptr;
  std::uint32_t pitch = 0;
  if (!lock_and_unlock(back_buffer, &address, &pitch)) return false;
  // blend computes its destination rows from this address and pitch, long after the lock that gave
  // them.
  back_lock = address;
  back_pitch = pitch;
  log_value_unsigned("back_lock - ", static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(back_lock)));
  log_value_unsigned("back_pitch - ", back_pitch);

  compute_pixel_shifts();
  clear_back_buffer();
  log_line("exit from init_surfaces");
  log_separator('-', 19);
  log_checkpoint();
  return true;
}

std::uint8_t get_BTPP() {
  if (primary_surface == nullptr) return 0;
  return static_cast<std::uint8_t>(primary_surface->format.bits_pp);
}

// A failed lock leaves the earlier address and pitch in place.
void refresh_back_lock() {
  std::uint8_t* address = nullptr;
  std::uint32_t pitch = 0;
  if (lock_and_unlock(back_buffer, &address, &pitch)) {
    back_lock = address;
    back_pitch = pitch;
  }
}

void clear_back_buffer() {
  std::uint8_t* address = nullptr;
  std::uint32_t pitch = 0;
  if (lock_and_unlock(back_buffer, &address, &pitch)) {
    back_lock = address;
    back_pitch = pitch;
    std::uint32_t bytes = back_buffer->format.bytes_pp();
    if (bytes >= 2 && bytes <= 4) {
      std::int32_t w = std::min<std::int32_t>(800, back_buffer->width);
      std::int32_t h = std::min<std::int32_t>(600, back_buffer->height);
      // Goes row by row because the pitch can be larger than a row's pixels; the minimum with the
      // buffer's own size keeps the writes inside a smaller buffer.
      for (std::int32_t y = 0; y < h; ++y) std::memset(back_buffer->row(y), 0, static_cast<std::size_t>(w) * bytes);
    }
  }
  add_dirty_rect(Rect{0, 0, 800, 600});
}

void release_surfaces() {
  release_back_buffer();
  release_primary();
}

}  // namespace dxsystem
