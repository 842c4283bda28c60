// The SDL host shows the picture: under a virtual X server, known frames are drawn, presented,
// and the window's pixels read back and compared with the back buffer — windowed on the 24-bit
// desktop, and in the 5-6-5 full-screen format letterboxed into a window of another shape.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display/blit_kernels.h"
#include "platform/display/display.h"
#include "platform/host/display_sdl.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"
#include "tests/platform/display_fixture.h"

namespace {

using namespace dxsystem;
using display_testing::make_block;

std::uint16_t tile_pixel(std::uint32_t f, std::uint32_t x, std::uint32_t y) {
  if ((x + y) % 7 == 0) return 0;  // transparent diagonals
  static const std::uint16_t colours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410, 0xFFE0};
  return static_cast<std::uint16_t>(colours[(f + x / 5 + y / 3) % 6] ^ (x * 33 + y));
}

class SdlHost : public ::testing::Test {
 protected:
  // One connection to the X server for the whole run.
  static void SetUpTestSuite() { video_up = SDL_Init(SDL_INIT_VIDEO) == 0; }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    ASSERT_TRUE(video_up) << SDL_GetError();
    host::select_host(host::HostKind::sdl);
    reset_dx_state();
    back_mode = ModeRecord{800, 600, 16};
    init_dirty_list();
    read_display_caps();
    window = SDL_CreateWindow("Tumblix", 40, 30, 800, 600, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_TRUE(host::sdl_host::attach_window(window));
    pump();
  }
  void TearDown() override {
    free_all_images();
    release_surfaces();
    host::sdl_host::detach_window();
    if (window != nullptr) SDL_DestroyWindow(window);
    host::select_host(host::HostKind::headless);
  }
  static void pump() {
    SDL_Event e;
    for (int i = 0; i < 20; ++i)
      while (SDL_PollEvent(&e)) {
      }
  }
  // Draws a scene of keyed tiles and a blend, presents it and returns the window's pixels.
  std::vector<std::uint32_t> draw_and_read_back() {
    const std::uint32_t tiles = create_image(make_block(40, 40, 4, tile_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, 1);
    const std::uint32_t cursor = create_image(make_block(56, 56, 1, tile_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, 2);
    EXPECT_NE(tiles, 0u);
    EXPECT_NE(cursor, 0u);
    for (int i = 0; i < 60; ++i) put_frame_keyed(tiles, i % 4, (i * 97) % 760, (i * 53) % 560);
    put_frame_blend(cursor, 0, 300, 250);
    put_frame_blend(cursor, 0, 770, 570);  // cut at the border
    host::sdl_host::request_read_back();
    update_screen();
    EXPECT_TRUE(host::sdl_host::read_back_ready());
    return host::sdl_host::read_back_pixels();
  }
  SDL_Window* window = nullptr;
  static inline bool video_up = false;
};

TEST_F(SdlHost, TheWindowShowsTheBackBufferExactlyInTheDesktopFormat) {
  host::window.get_client_area(client_rect, primary_rect);
  ASSERT_TRUE(init_surfaces(true));
  reload_procedures(get_BTPP());
  EXPECT_EQ(screen_format, host::FORMAT_888_32);  // Xvfb's 24-bit desktop is 8-8-8 in 4 bytes
  const auto pixels = draw_and_read_back();
  ASSERT_EQ(host::sdl_host::read_back_width(), 800);
  ASSERT_EQ(host::sdl_host::read_back_height(), 600);
  const host::RgbImage back = back_buffer_picture();
  std::size_t lit = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t want = (std::uint32_t{back.rgb[3 * i]} << 16) | (std::uint32_t{back.rgb[3 * i + 1]} << 8) | back.rgb[3 * i + 2];
    ASSERT_EQ(pixels[i], want) << "pixel " << i % 800 << "," << i / 800;
    lit += want != 0;
  }
  EXPECT_GT(lit, 60u * 1000u);
}

TEST_F(SdlHost, PresentsOnlyWhenSomethingChanged) {
  host::window.get_client_area(client_rect, primary_rect);
  ASSERT_TRUE(init_surfaces(true));
  update_screen();
  const std::uint32_t presents = host::sdl_host::present_count();
  update_screen();
  update_screen();
  EXPECT_EQ(host::sdl_host::present_count(), presents);
  add_dirty_rect(Rect{0, 0, 8, 8});
  update_screen();
  // It goes out at the latest with the display's next refresh, with no further frame.
  for (int i = 0; i < 1000 && host::sdl_host::present_count() == presents; ++i) {
    SDL_Delay(1);
    host::sdl_host::present_if_due();
  }
  EXPECT_EQ(host::sdl_host::present_count(), presents + 1);
}

// Frames come faster than the display refreshes: their rectangles wait and go out together, at
// most once a refresh, and none is lost on the way.
TEST_F(SdlHost, FramesBetweenRefreshesGoOutTogetherAndLoseNothing) {
  host::window.get_client_area(client_rect, primary_rect);
  ASSERT_TRUE(init_surfaces(true));
  reload_procedures(get_BTPP());
  const std::uint32_t tiles = create_image(make_block(40, 40, 4, tile_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, 1);
  clear_back_buffer();
  update_screen();
  host::sdl_host::present_now();
  SDL_DisplayMode dm{};
  SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &dm);
  const double refresh_ms = 1000.0 / (dm.refresh_rate > 0 ? dm.refresh_rate : 60);
  const std::uint32_t presents = host::sdl_host::present_count();
  const std::uint64_t start = SDL_GetPerformanceCounter();
  constexpr int frames = 60;
  for (int i = 0; i < frames; ++i) {
    put_frame_keyed(tiles, i % 4, (i * 97) % 760, (i * 53) % 560);
    update_screen();
    SDL_Delay(1);
  }
  const double elapsed_ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                            static_cast<double>(SDL_GetPerformanceFrequency());
  const std::uint32_t made = host::sdl_host::present_count() - presents;
  EXPECT_LE(made, static_cast<std::uint32_t>(elapsed_ms / refresh_ms) + 1);
  EXPECT_LT(made, static_cast<std::uint32_t>(frames));
  // What still waits goes out with the read-back's present; the window then holds every frame.
  host::sdl_host::request_read_back();
  update_screen();
  ASSERT_TRUE(host::sdl_host::read_back_ready());
  const auto& pixels = host::sdl_host::read_back_pixels();
  ASSERT_EQ(host::sdl_host::read_back_width(), 800);
  const host::RgbImage back = back_buffer_picture();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t want = (std::uint32_t{back.rgb[3 * i]} << 16) | (std::uint32_t{back.rgb[3 * i + 1]} << 8) | back.rgb[3 * i + 2];
    ASSERT_EQ(pixels[i], want) << "pixel " << i % 800 << "," << i / 800;
  }
}

TEST_F(SdlHost, FullScreenFormatIsLetterboxedIntoAWiderWindow) {
  // The X server resizes the window when it gets to it; the GL drawable follows after a present.
  SDL_SetWindowSize(window, 1000, 600);
  bool resized = false;
  for (int i = 0; i < 200 && !resized; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      resized |= e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    if (!resized) SDL_Delay(10);
  }
  ASSERT_TRUE(resized);
  SDL_RenderPresent(SDL_GetRenderer(window));
  ASSERT_EQ(host::display.set_display_mode(ModeRecord{800, 600, 16}), host::DD_OK);
  primary_rect = Rect{0, 0, 800, 600};
  ASSERT_TRUE(init_surfaces(false));
  reload_procedures(get_BTPP());
  EXPECT_EQ(screen_format, host::FORMAT_565);
  const auto pixels = draw_and_read_back();
  const int w = host::sdl_host::read_back_width();
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(host::sdl_host::read_back_height(), 600);
  const host::RgbImage back = back_buffer_picture();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1000; ++x) {
      const std::uint32_t got = pixels[static_cast<std::size_t>(y) * w + x];
      if (x < 100 || x >= 900) {
        ASSERT_EQ(got, 0u) << "bar pixel " << x << "," << y;
        continue;
      }
      // 5-6-5 widened to 8 bits by the renderer: within one step of the exact widening.
      const std::size_t i = (static_cast<std::size_t>(y) * 800 + (x - 100)) * 3;
      for (int c = 0; c < 3; ++c) {
        const int g = static_cast<int>((got >> (16 - 8 * c)) & 0xFF);
        ASSERT_LE(std::abs(g - back.rgb[i + c]), 1) << "pixel " << x << "," << y << " channel " << c;
      }
    }
  host::display.restore_display_mode();
}

}  // namespace
