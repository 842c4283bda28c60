// A headless screen for display tests: a virtual desktop of the wanted depth, the window data
// model at its start values, the dirty list, the surfaces and the blend of that depth, as the
// start-up leaves them. Images made with make_block are RGB565 containers built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/blit_kernels.h"
#include "platform/display/display.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "platform/host/window_headless.h"

namespace display_testing {

// An unpacked graphics container: width, height, count, then the frames' RGB565 pixels. Written
// by hand rather than with the container writer, so that tests can also make blocks it refuses.
inline std::vector<std::uint8_t> make_block(std::uint16_t w, std::uint16_t h, std::uint16_t n,
                                            std::uint16_t (*pixel)(std::uint32_t frame, std::uint32_t x,
                                                                   std::uint32_t y)) {
  std::vector<std::uint8_t> b;
  auto put = [&b](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put(w);
  put(h);
  put(n);
  for (std::uint32_t f = 0; f < n; ++f)
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) put(pixel(f, x, y));
  return b;
}

// Brings up a screen of the depth (15, 16, 24 or 32) on a 1024 x 768 desktop, windowed or full
// screen (the 800 x 600 mode of that depth).
inline void start_screen(std::uint32_t depth, bool windowed = false) {
  using namespace dxsystem;
  free_all_images();
  release_surfaces();
  host::select_host(host::HostKind::headless);
  host::headless::reset();
  host::headless::set_desktop(1024, 768, depth);
  host::headless::set_client_origin(112, 84);
  reset_dx_state();
  back_mode = ModeRecord{800, 600, 16};
  dd_release = false;
  use_simd_kernels(true);
  init_dirty_list();
  read_display_caps();
  if (!windowed) {
    host::display.set_display_mode(ModeRecord{800, 600, depth});
    primary_rect = Rect{0, 0, 800, 600};
  }
  ASSERT_TRUE(init_surfaces(windowed));
  reload_procedures(get_BTPP());
  win_fs = windowed;
}

inline void stop_screen() {
  dxsystem::free_all_images();
  dxsystem::release_surfaces();
  dxsystem::free_dirty_list();
}

// A pixel of a surface as its raw value (2, 3 or 4 bytes, low byte first).
inline std::uint32_t pixel_at(const dxsystem::host::Surface& s, std::int32_t x, std::int32_t y) {
  const std::uint32_t bytes = s.format.bytes_pp();
  const std::uint8_t* p = s.row(y) + static_cast<std::size_t>(x) * bytes;
  std::uint32_t v = 0;
  for (std::uint32_t b = 0; b < bytes; ++b) v |= std::uint32_t{p[b]} << (8 * b);
  return v;
}

inline void set_pixel(dxsystem::host::Surface& s, std::int32_t x, std::int32_t y, std::uint32_t v) {
  const std::uint32_t bytes = s.format.bytes_pp();
  std::uint8_t* p = s.row(y) + static_cast<std::size_t>(x) * bytes;
  for (std::uint32_t b = 0; b < bytes; ++b) p[b] = static_cast<std::uint8_t>(v >> (8 * b));
}

}  // namespace display_testing
