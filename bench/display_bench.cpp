// Drawing speed of the display against SDL2's own blitter on the same frames, in one run:
//   BM_OurKeyed / BM_SdlKeyed  the colour-keyed copy of a 40 x 40 block, a 56 x 56 cursor and the
//       800 x 600 background, ours (the whole call, the dirty rectangle recorded too) against
//       SDL's colour key with and without RLE acceleration; with it SDL is the like-for-like
//       anchor, as both find a frame's opaque runs once beforehand
//   BM_OurBlend / BM_SdlBlend  the 75 % blend of the same frames against SDL's blended blit at the
//       same alpha
//   BM_FullRedrawAndPresent / BM_MemcpyFrame  a full redraw of a game screen and update_screen's
//       copy to the screen against a plain memcpy of the frame (the memory-bandwidth limit); the
//       headless host's present only counts, tumblix-bench-present measures the real one
// Each benchmark takes the screen depth (16 or 32) as its argument.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "assets/images/container.h"

#include <cstring>
#include <vector>

#include "platform/display/blit_kernels.h"
#include "platform/display/display.h"
#include "platform/host/display_headless.h"
#include "platform/host/host.h"
#include "tests/support/samples.h"

namespace {

using namespace dxsystem;

// A block: a bevelled square with transparent rounded corners.
std::uint16_t block_pixel(std::uint32_t x, std::uint32_t y) {
  const int dx = std::min<int>(static_cast<int>(x), 39 - static_cast<int>(x));
  const int dy = std::min<int>(static_cast<int>(y), 39 - static_cast<int>(y));
  if (dx + dy < 3) return 0;
  const std::uint32_t shade = std::min(dx, dy) < 3 ? 31 : 20 + (x + y) % 8;
  return static_cast<std::uint16_t>((shade << 11) | ((shade * 2) << 5) | (shade / 2));
}

// A cursor: a 4-pixel frame around a transparent middle.
std::uint16_t cursor_pixel(std::uint32_t x, std::uint32_t y) {
  const bool edge = x < 4 || y < 4 || x >= 52 || y >= 52;
  return edge ? static_cast<std::uint16_t>(0xFFE0 ^ ((x ^ y) & 7)) : 0;
}

std::vector<std::uint8_t> block_of(std::uint16_t w, std::uint16_t h, std::uint16_t (*pixel)(std::uint32_t, std::uint32_t)) {
  assets::Container c(w, h, 1);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) c.frame(0)[y * w + x] = pixel(x, y);
  return assets::WriteContainer(c);
}

enum Frame { BLOCK = 0, CURSOR = 1, BACKGROUND = 2 };

struct Scene {
  std::uint32_t depth = 0;
  std::uint32_t slots[3] = {};
  SDL_Surface* sdl_frames[3] = {};
  SDL_Surface* sdl_back = nullptr;
};

Scene scene;

// The screen of that depth (full screen, 800 x 600) with the three frames as image sheets, and
// the same frames as SDL surfaces of the same format over an SDL back buffer.
void set_up(std::uint32_t depth) {
  if (scene.depth == depth) return;
  for (auto*& s : scene.sdl_frames)
    if (s != nullptr) SDL_FreeSurface(s);
  if (scene.sdl_back != nullptr) SDL_FreeSurface(scene.sdl_back);
  free_all_images();
  release_surfaces();
  scene = Scene{};
  scene.depth = depth;
  host::select_host(host::HostKind::headless);
  host::headless::reset();
  host::headless::set_desktop(800, 600, depth);
  reset_dx_state();
  init_dirty_list();
  read_display_caps();
  primary_rect = Rect{0, 0, 800, 600};
  init_surfaces(false);
  reload_procedures(get_BTPP());
  const std::vector<std::uint8_t> blocks[3] = {block_of(40, 40, block_pixel), block_of(56, 56, cursor_pixel),
                                               samples::background_container()};
  const std::uint32_t sdl_format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  scene.sdl_back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, static_cast<int>(depth), sdl_format);
  for (int i = 0; i < 3; ++i) {
    scene.slots[i] = create_image(blocks[i], IMG_SYSMEM | IMG_COLORKEY, 0, static_cast<std::uint32_t>(i + 1));
    const ImageSlot* s = image_slot(scene.slots[i]);
    SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, s->width, s->height, static_cast<int>(depth), sdl_format);
    for (int y = 0; y < s->height; ++y)
      std::memcpy(static_cast<std::uint8_t*>(f->pixels) + y * f->pitch, s->sheet->row(y),
                  static_cast<std::size_t>(s->width) * s->sheet->format.bytes_pp());
    scene.sdl_frames[i] = f;
  }
}

// Where frames go: spread over the screen so caches see a game's access pattern.
std::int32_t spot_x(std::uint32_t i, int w) { return static_cast<std::int32_t>((i * 97) % static_cast<std::uint32_t>(801 - w)); }
std::int32_t spot_y(std::uint32_t i, int h) { return static_cast<std::int32_t>((i * 61) % static_cast<std::uint32_t>(601 - h)); }

void count_pixels(benchmark::State& state, int frame) {
  const SDL_Surface* f = scene.sdl_frames[frame];
  state.SetItemsProcessed(state.iterations() * f->w * f->h);
}

void BM_OurKeyed(benchmark::State& state, int frame, bool simd) {
  set_up(static_cast<std::uint32_t>(state.range(0)));
  use_simd_kernels(simd);
  const SDL_Surface* f = scene.sdl_frames[frame];
  std::uint32_t i = 0;
  for (auto _ : state) {
    put_frame_keyed(scene.slots[frame], 0, spot_x(i, f->w), spot_y(i, f->h));
    ++i;
    if ((i & 63) == 0) free_dirty_list();
  }
  free_dirty_list();
  use_simd_kernels(true);
  count_pixels(state, frame);
}

void BM_SdlKeyed(benchmark::State& state, int frame, bool rle) {
  set_up(static_cast<std::uint32_t>(state.range(0)));
  SDL_Surface* f = scene.sdl_frames[frame];
  SDL_SetColorKey(f, SDL_TRUE, 0);
  SDL_SetSurfaceRLE(f, rle ? 1 : 0);
  SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceAlphaMod(f, 255);
  std::uint32_t i = 0;
  for (auto _ : state) {
    SDL_Rect to{spot_x(i, f->w), spot_y(i, f->h), f->w, f->h};
    SDL_BlitSurface(f, nullptr, scene.sdl_back, &to);
    ++i;
  }
  SDL_SetSurfaceRLE(f, 0);
  count_pixels(state, frame);
}

void BM_OurBlend(benchmark::State& state, int frame, bool simd) {
  set_up(static_cast<std::uint32_t>(state.range(0)));
  use_simd_kernels(simd);
  const SDL_Surface* f = scene.sdl_frames[frame];
  std::uint32_t i = 0;
  for (auto _ : state) {
    put_frame_blend(scene.slots[frame], 0, spot_x(i, f->w), spot_y(i, f->h));
    ++i;
    if ((i & 63) == 0) free_dirty_list();
  }
  free_dirty_list();
  use_simd_kernels(true);
  count_pixels(state, frame);
}

// SDL's blended blit at 75 % (alpha 192 of 255), with the colour key so that black stays
// transparent as in ours; and without the key, SDL's fastest surface-alpha path.
void BM_SdlBlend(benchmark::State& state, int frame, bool keyed) {
  set_up(static_cast<std::uint32_t>(state.range(0)));
  SDL_Surface* f = scene.sdl_frames[frame];
  SDL_SetColorKey(f, keyed ? SDL_TRUE : SDL_FALSE, 0);
  SDL_SetSurfaceRLE(f, 0);
  SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(f, 192);
  std::uint32_t i = 0;
  for (auto _ : state) {
    SDL_Rect to{spot_x(i, f->w), spot_y(i, f->h), f->w, f->h};
    SDL_BlitSurface(f, nullptr, scene.sdl_back, &to);
    ++i;
  }
  SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceAlphaMod(f, 255);
  count_pixels(state, frame);
}

// A whole game screen: the background, the 10 x 12 board of blocks, the highlighted cursor, and
// update_screen copying it to the screen.
void BM_FullRedrawAndPresent(benchmark::State& state) {
  set_up(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    put_frame_keyed(scene.slots[BACKGROUND], 0, 0, 0);
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 10; ++col) put_frame_keyed(scene.slots[BLOCK], 0, 200 + col * 40, 60 + row * 40);
    put_frame_blend(scene.slots[CURSOR], 0, 192 + 4 * 40, 52 + 5 * 40);
    update_screen();
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * back_buffer->format.bytes_pp());
}

// The bandwidth anchor: one memcpy of the 800 x 600 frame.
void BM_MemcpyFrame(benchmark::State& state) {
  set_up(static_cast<std::uint32_t>(state.range(0)));
  const std::size_t bytes = std::size_t{800} * 600 * back_buffer->format.bytes_pp();
  std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void depths(benchmark::internal::Benchmark* b) { b->Arg(16)->Arg(32); }

// Each operation on the three frames; the tag names the variant (simd or plain loops for ours,
// with or without RLE or the colour key for SDL's).
#define FRAMES(F, tag, variant)                                                     \
  BENCHMARK_CAPTURE(F, block40_##tag, BLOCK, variant)->Apply(depths);           \
  BENCHMARK_CAPTURE(F, cursor56_##tag, CURSOR, variant)->Apply(depths);         \
  BENCHMARK_CAPTURE(F, background_##tag, BACKGROUND, variant)->Apply(depths)

FRAMES(BM_OurKeyed, simd, true);
FRAMES(BM_OurKeyed, plain, false);
FRAMES(BM_SdlKeyed, colorkey, false);
FRAMES(BM_SdlKeyed, colorkey_rle, true);
FRAMES(BM_OurBlend, simd, true);
FRAMES(BM_OurBlend, plain, false);
FRAMES(BM_SdlBlend, alpha192_colorkey, true);
FRAMES(BM_SdlBlend, alpha192, false);
BENCHMARK(BM_FullRedrawAndPresent)->Apply(depths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrame)->Apply(depths)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
