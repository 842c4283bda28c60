// What a frame costs the game's thread to reach the screen through the real SDL host, each way
// out (the renderer's streaming texture, the window's own surface), beside the headless host's
// present (which only counts) in the same run: a frame that changed seven cells (each a 40 x 40
// keyed block) and a full frame (background, board, cursor), at 16 and 32 bits. Timed is what
// follows the drawing: update_screen copying the frame's rectangles to the screen and the host
// showing them at once; and, for the seven-cell frame that falls between two refreshes, the copy
// alone (its rectangles wait for the refresh). The video driver is SDL's choice: SDL_VIDEODRIVER=dummy, or x11 under
// scripts/xvfb-test.sh.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/display.h"
#include "platform/host/display_headless.h"
#include "platform/host/display_sdl.h"
#include "platform/host/host.h"
#include "tests/support/samples.h"

namespace {

using namespace dxsystem;

enum class Host { headless, renderer, surface };

struct Screen {
  Host host = Host::headless;
  std::uint32_t depth = 0;
  SDL_Window* window = nullptr;
  std::uint32_t background = 0, block = 0, cursor = 0;
};
Screen screen;

void show_now() {
  if (screen.host != Host::headless) host::sdl_host::present_now();
}

void tear_down() {
  free_all_images();
  release_surfaces();
  if (screen.window != nullptr) {
    host::sdl_host::detach_window();
    SDL_DestroyWindow(screen.window);
    screen.window = nullptr;
  }
  screen.depth = 0;
}

// The game's 800 x 600 screen at that depth: on the SDL host a window of that size showing it
// (32 bits: the desktop's own format, windowed; 16 bits: the 5-6-5 full-screen format).
bool set_up(Host where, std::uint32_t depth) {
  if (screen.host == where && screen.depth == depth) return true;
  tear_down();
  screen.host = where;
  screen.depth = depth;
  if (where == Host::headless) {
    host::select_host(host::HostKind::headless);
    host::headless::reset();
    host::headless::set_desktop(800, 600, depth);
    reset_dx_state();
    init_dirty_list();
    read_display_caps();
    primary_rect = Rect{0, 0, 800, 600};
    if (!init_surfaces(false)) return false;
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    host::select_host(host::HostKind::sdl);
    reset_dx_state();
    back_mode = ModeRecord{800, 600, 16};
    init_dirty_list();
    read_display_caps();
    host::sdl_host::set_present_choice(where == Host::surface ? host::sdl_host::PresentChoice::surface
                                                              : host::sdl_host::PresentChoice::renderer);
    screen.window = SDL_CreateWindow("Tumblix", 0, 0, 800, 600, SDL_WINDOW_SHOWN);
    if (screen.window == nullptr || !host::sdl_host::attach_window(screen.window)) return false;
    if (depth == 16) {
      host::display.set_display_mode(ModeRecord{800, 600, 16});
      primary_rect = Rect{0, 0, 800, 600};
      if (!init_surfaces(false)) return false;
    } else {
      host::display.restore_display_mode();
      host::window.get_client_area(client_rect, primary_rect);
      if (!init_surfaces(true)) return false;
    }
  }
  reload_procedures(get_BTPP());
  screen.background = create_image(samples::background_container(), IMG_SYSMEM, 0, 1);
  screen.block = create_image(samples::block_container(), IMG_SYSMEM | IMG_COLORKEY, 0, 2);
  screen.cursor = create_image(samples::cursor_container(), IMG_SYSMEM | IMG_COLORKEY, 0, 3);
  put_frame_keyed(screen.background, 0, 0, 0);
  update_screen();
  show_now();
  return true;
}

void skip_without_video(benchmark::State& state) {
  state.SkipWithError(("no SDL video here: " + std::string(SDL_GetError())).c_str());
}

// Seven blocks fall a pixel a frame, as during gravity.
void draw_seven_cells(std::int32_t n) {
  for (std::int32_t i = 0; i < 7; ++i) put_frame_keyed(screen.block, 0, 200 + i * 40, 60 + (n + i * 37) % 440);
}

void BM_SevenCells(benchmark::State& state, Host where) {
  if (!set_up(where, static_cast<std::uint32_t>(state.range(0)))) return skip_without_video(state);
  std::int32_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    draw_seven_cells(++n);
    state.ResumeTiming();
    update_screen();
    show_now();
  }
}

void BM_SevenCellsBetweenRefreshes(benchmark::State& state, Host where) {
  if (!set_up(where, static_cast<std::uint32_t>(state.range(0)))) return skip_without_video(state);
  std::int32_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if ((n & 3) == 0) show_now();
    draw_seven_cells(++n);
    state.ResumeTiming();
    update_screen();
  }
}

void BM_FullFrame(benchmark::State& state, Host where) {
  if (!set_up(where, static_cast<std::uint32_t>(state.range(0)))) return skip_without_video(state);
  for (auto _ : state) {
    state.PauseTiming();
    put_frame_keyed(screen.background, 0, 0, 0);
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 10; ++col) put_frame_keyed(screen.block, 0, 200 + col * 40, 60 + row * 40);
    put_frame_blend(screen.cursor, 0, 192 + 4 * 40, 52 + 5 * 40);
    state.ResumeTiming();
    update_screen();
    show_now();
  }
}

void depths(benchmark::internal::Benchmark* b) { b->Arg(16)->Arg(32)->UseRealTime()->Unit(benchmark::kMicrosecond); }

BENCHMARK_CAPTURE(BM_SevenCells, headless, Host::headless)->Apply(depths);
BENCHMARK_CAPTURE(BM_SevenCells, renderer, Host::renderer)->Apply(depths);
BENCHMARK_CAPTURE(BM_SevenCells, surface, Host::surface)->Apply(depths);
BENCHMARK_CAPTURE(BM_SevenCellsBetweenRefreshes, renderer, Host::renderer)->Apply(depths);
BENCHMARK_CAPTURE(BM_SevenCellsBetweenRefreshes, surface, Host::surface)->Apply(depths);
BENCHMARK_CAPTURE(BM_FullFrame, headless, Host::headless)->Apply(depths);
BENCHMARK_CAPTURE(BM_FullFrame, renderer, Host::renderer)->Apply(depths);
BENCHMARK_CAPTURE(BM_FullFrame, surface, Host::surface)->Apply(depths);

}  // namespace

BENCHMARK_MAIN();
