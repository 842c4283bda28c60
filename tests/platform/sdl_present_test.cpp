// The SDL host's two ways to the window on SDL's dummy video driver (an in-memory framebuffer):
// a frame drawn in pieces over several frames between two refreshes reaches the window whole and
// exact — 5-6-5 widened as the screen's captures widen it, scaled pixel for pixel by the nearest screen
// pixel without seams between rectangles drawn at different times, centred between black bars.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/display.h"
#include "platform/host/dx_result.h"
#include "platform/host/display_sdl.h"
#include "platform/host/host.h"

namespace {

using namespace dxsystem;
using host::sdl_host::PresentChoice;

class SdlPresent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { video_up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void TearDown() override {
    release_surfaces();
    host::sdl_host::detach_window();
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    host::sdl_host::set_present_choice(PresentChoice::setting);
    host::select_host(host::HostKind::headless);
  }
  // The game's screen at that depth in a window of that size.
  void start(PresentChoice choice, std::uint32_t depth, int w, int h) {
    ASSERT_TRUE(video_up) << SDL_GetError();
    host::select_host(host::HostKind::sdl);
    reset_dx_state();
    back_mode = ModeRecord{800, 600, 16};
    init_dirty_list();
    read_display_caps();
    window = SDL_CreateWindow("Tumblix", 0, 0, w, h, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    host::sdl_host::set_present_choice(choice);
    ASSERT_TRUE(host::sdl_host::attach_window(window));
    if (depth == 16) {
      ASSERT_EQ(host::display.set_display_mode(ModeRecord{800, 600, 16}), host::DD_OK);
      primary_rect = Rect{0, 0, 800, 600};
      ASSERT_TRUE(init_surfaces(false));
    } else {
      host::display.restore_display_mode();
      host::window.get_client_area(client_rect, primary_rect);
      ASSERT_TRUE(init_surfaces(true));
    }
    update_screen();
    host::sdl_host::present_now();
  }
  SDL_Window* window = nullptr;
  static inline bool video_up = false;
};

// Every 16-bit value appears on the screen; at 32 bits a spread of colours.
std::uint32_t pattern(std::uint32_t depth, std::uint32_t x, std::uint32_t y) {
  return depth == 16 ? (x * 131 + y * 977) & 0xFFFF : (x * 7919 + y * 104729) & 0xFFFFFF;
}

TEST_F(SdlPresent, AFrameDrawnInPiecesBetweenRefreshesArrivesWholeAndExact) {
  struct Case {
    const char* name;
    PresentChoice choice;
    std::uint32_t depth;
    int w, h;
  };
  const Case cases[] = {
      {"window surface, desktop format", PresentChoice::surface, 32, 800, 600},
      {"window surface, 5-6-5 widened", PresentChoice::surface, 16, 800, 600},
      {"window surface, scaled up", PresentChoice::surface, 16, 1000, 750},
      {"window surface, bars at the sides", PresentChoice::surface, 32, 1000, 600},
      {"window surface, bars above and below, scaled down", PresentChoice::surface, 16, 640, 600},
      {"renderer, desktop format", PresentChoice::renderer, 32, 800, 600},
      {"renderer, 5-6-5 widened", PresentChoice::renderer, 16, 800, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.choice, c.depth, c.w, c.h);
    if (HasFatalFailure()) return;
    EXPECT_EQ(host::sdl_host::present_path(),
              c.choice == PresentChoice::surface ? host::sdl_host::PresentPath::surface : host::sdl_host::PresentPath::renderer);
    const std::uint32_t bytes = back_buffer->format.bytes_pp();
    for (std::uint32_t y = 0; y < 600; ++y)
      for (std::uint32_t x = 0; x < 800; ++x) {
        const std::uint32_t v = pattern(c.depth, x, y);
        std::memcpy(back_buffer->row(static_cast<std::int32_t>(y)) + x * bytes, &v, bytes);
      }
    // Four frames, each a band of odd size, come faster than the refresh: they go out together.
    const std::uint32_t presents = host::sdl_host::present_count();
    const std::uint64_t start_ticks = SDL_GetPerformanceCounter();
    for (const Rect& band : {Rect{0, 0, 800, 151}, Rect{0, 151, 333, 600}, Rect{333, 151, 800, 407}, Rect{333, 407, 800, 600}}) {
      add_dirty_rect(band);
      update_screen();
    }
    const std::uint64_t refreshes = (SDL_GetPerformanceCounter() - start_ticks) / (SDL_GetPerformanceFrequency() / 60);
    host::sdl_host::request_read_back();
    update_screen();
    ASSERT_TRUE(host::sdl_host::read_back_ready());
    EXPECT_LE(host::sdl_host::present_count() - presents, refreshes + 2);
    ASSERT_EQ(host::sdl_host::read_back_width(), c.w);
    ASSERT_EQ(host::sdl_host::read_back_height(), c.h);
    const auto& got = host::sdl_host::read_back_pixels();
    // Where the picture sits, and which screen pixel each window pixel shows.
    int pw = c.w, ph = 600 * c.w / 800;
    if (c.w * 600 > c.h * 800) {
      ph = c.h;
      pw = 800 * c.h / 600;
    }
    const int ox = (c.w - pw) / 2, oy = (c.h - ph) / 2;
    // The screen's own widening (its captures'): the top bits repeated below. SDL's renderer
    // widens 5-6-5 its own way, within one step of it.
    const host::RgbImage back = back_buffer_picture();
    const int tolerance = c.choice == PresentChoice::renderer && c.depth == 16 ? 1 : 0;
    std::string first_wrong;
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const std::uint32_t pixel = got[static_cast<std::size_t>(y) * c.w + x];
        bool right = true;
        if (x < ox || x >= ox + pw || y < oy || y >= oy + ph) {
          right = pixel == 0;
        } else {
          const std::size_t i = (static_cast<std::size_t>((y - oy) * 600 / ph) * 800 + (x - ox) * 800 / pw) * 3;
          for (int k = 0; k < 3; ++k)
            right = right && std::abs(static_cast<int>((pixel >> (16 - 8 * k)) & 0xFF) - back.rgb[i + k]) <= tolerance;
        }
        if (!right && wrong++ == 0) first_wrong = std::to_string(x) + "," + std::to_string(y);
      }
    EXPECT_EQ(wrong, 0) << "first wrong window pixel " << first_wrong;
    // The mouse maps back through the same picture.
    float sx = 0, sy = 0;
    ASSERT_TRUE(host::sdl_host::window_to_screen(ox + pw / 2, oy, sx, sy));
    EXPECT_NEAR(sx, 400.0f, 1.0f);
    EXPECT_NEAR(sy, 0.0f, 1.0f);
    TearDown();
  }
}

TEST_F(SdlPresent, WhatWaitsGoesOutAtTheNextRefreshWithoutAnotherFrame) {
  start(PresentChoice::surface, 32, 800, 600);
  const std::uint32_t presents = host::sdl_host::present_count();
  add_dirty_rect(Rect{10, 10, 50, 50});
  update_screen();  // right after a present: waits for the refresh
  EXPECT_EQ(host::sdl_host::present_count(), presents);
  const auto wait = host::sdl_host::ticks_until_present();
  ASSERT_TRUE(wait.has_value());
  EXPECT_LE(*wait, SDL_GetPerformanceFrequency() / 60 + 1);
  for (int i = 0; i < 1000 && host::sdl_host::present_count() == presents; ++i) {
    SDL_Delay(1);
    host::sdl_host::present_if_due();
  }
  EXPECT_EQ(host::sdl_host::present_count(), presents + 1);
  EXPECT_FALSE(host::sdl_host::ticks_until_present().has_value());
}

}  // namespace
