// The SDL display: desktop mode queries, the virtual full-screen mode, and the way changed parts
// of the primary reach the window. The rectangles that changed wait until the display's next
// refresh and then go out together, read from the primary as it stands then: through a
// streaming texture and the renderer, or straight into the window's own surface where the
// renderer would do the work in software anyway.
#include "platform/host/display_sdl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bootlog/boot_log.h"
#include "platform/host/dx_result.h"

namespace dxsystem::host {

namespace {

// More waiting rectangles than this go out as one whole picture.
constexpr std::size_t MAX_PENDING = 128;
constexpr int DEFAULT_REFRESH_HZ = 60;

struct Letterbox {
  int window_w = 0, window_h = 0;  // the client area in window pixels
  int x = 0, y = 0, w = 0, h = 0;  // where the screen's picture sits in it
};

struct SdlDisplay {
  SDL_Window* window = nullptr;
  sdl_host::PresentPath path = sdl_host::PresentPath::renderer;
  sdl_host::PresentChoice choice = sdl_host::PresentChoice::setting;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* picture = nullptr;  // the window's own picture, for a window without a primary surface
  int picture_w = 0;
  int picture_h = 0;
  std::uint32_t texture_format = SDL_PIXELFORMAT_UNKNOWN;
  int texture_w = 0;
  int texture_h = 0;
  SDL_Surface* shown_surface = nullptr;  // the window surface last drawn into
  Letterbox box;
  Surface* primary = nullptr;
  bool mode_set = false;  // a full-screen mode is in force instead of the desktop's
  ModeRecord mode;
  PixelFormat format;
  std::vector<Rect> pending;  // screen coordinates
  bool whole = false;         // the whole picture (and the bars around it) must go out
  bool now_wanted = false;    // the next present does not wait for the refresh
  std::uint64_t refresh_ticks = 0;
  std::uint64_t next_due = 0;
  std::uint32_t presents = 0;
  std::vector<std::uint8_t> row_buffer;  // one converted source row of a scaled copy
  std::vector<int> column_map;           // its source column for each window column
  bool read_back_wanted = false;
  bool read_back_done = false;
  std::vector<std::uint32_t> read_back;
  int read_back_w = 0;
  int read_back_h = 0;
};

SdlDisplay sdl;

void desktop_mode(ModeRecord& mode, PixelFormat& format) {
  SDL_DisplayMode dm{};
  int index = sdl.window != nullptr ? SDL_GetWindowDisplayIndex(sdl.window) : 0;
  if (index < 0 || SDL_GetDesktopDisplayMode(index, &dm) != 0) {
    // No display (the dummy driver before a window exists reports one; anything else is odd):
    // an 800 x 600 5-6-5 screen keeps the layer working.
    dm.w = 800;
    dm.h = 600;
    dm.format = SDL_PIXELFORMAT_RGB565;
  }
  format = sdl_host::format_of_sdl(dm.format);
  mode = ModeRecord{static_cast<std::uint32_t>(dm.w), static_cast<std::uint32_t>(dm.h), format.bits_pp};
}

std::uint32_t get_display_mode(ModeRecord& mode, PixelFormat& format) {
  if (sdl.mode_set) {
    mode = sdl.mode;
    format = sdl.format;
  } else {
    desktop_mode(mode, format);
  }
  return DD_OK;
}

// Full screen is desktop full screen showing a framebuffer of the mode's size and depth; the
// window half puts the window into desktop full screen.
std::uint32_t set_display_mode(const ModeRecord& mode) {
  PixelFormat format = format_for_depth(mode.scr_b);
  if (mode.scr_x == 0 || mode.scr_y == 0 || format.mask_r == 0) return DDERR_INVALIDPARAMS;
  ModeRecord wanted{mode.scr_x, mode.scr_y, format.bits_pp};
  ModeRecord now;
  PixelFormat now_format;
  get_display_mode(now, now_format);
  sdl.mode_set = true;
  sdl.mode = wanted;
  sdl.format = format;
  if (!(now == wanted && now_format == format)) lose_surfaces(LossScope::all);
  return DD_OK;
}

std::uint32_t restore_display_mode() {
  if (!sdl.mode_set) return DD_OK;
  ModeRecord desk;
  PixelFormat desk_format;
  desktop_mode(desk, desk_format);
  bool same = desk == sdl.mode && desk_format == sdl.format;
  sdl.mode_set = false;
  if (!same) lose_surfaces(LossScope::all);
  return DD_OK;
}

std::uint32_t get_caps(DisplayCaps& driver, DisplayCaps& emulation) {
  // Every blit is ours and runs from memory: report a driver that colour-key blits, with room
  // for the back buffer and the game's sheets.
  driver = DisplayCaps{1, DDCKEYCAPS_SRCBLT, 64u << 20};
  emulation = DisplayCaps{0, DDCKEYCAPS_SRCBLT, 0};
  return DD_OK;
}

void drop_texture() {
  if (sdl.texture != nullptr) SDL_DestroyTexture(sdl.texture);
  sdl.texture = nullptr;
  sdl.texture_format = SDL_PIXELFORMAT_UNKNOWN;
}

// The texture shows the client area: the game's screen size in the primary's format, so that
// updating it is a copy without conversion.
void make_texture() {
  drop_texture();
  if (sdl.renderer == nullptr || sdl.primary == nullptr) return;
  std::uint32_t format = sdl_host::sdl_format_of(sdl.primary->format);
  if (format == SDL_PIXELFORMAT_UNKNOWN) return;
  sdl.texture_w = screen_size().width;
  sdl.texture_h = screen_size().height;
  sdl.texture = SDL_CreateTexture(sdl.renderer, format, SDL_TEXTUREACCESS_STREAMING, sdl.texture_w,
                                  sdl.texture_h);
  if (sdl.texture == nullptr) {
    log_text("sdl createtexture - ");
    log_text(SDL_GetError());
    log_end_line();
    return;
  }
  sdl.texture_format = format;
  SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeLinear);
  SDL_RenderSetLogicalSize(sdl.renderer, sdl.texture_w, sdl.texture_h);
  sdl.whole = true;
}

std::uint32_t create_surface(const SurfaceRequest& request, Surface*& surface) {
  surface = nullptr;
  if (request.primary) {
    ModeRecord mode;
    PixelFormat format;
    get_display_mode(mode, format);
    surface = allocate_surface(static_cast<std::int32_t>(mode.scr_x), static_cast<std::int32_t>(mode.scr_y),
                               format, MemoryKind::video, true);
    if (surface == nullptr) return DDERR_OUTOFMEMORY;
    sdl.primary = surface;
    make_texture();
    sdl.whole = true;
    return DD_OK;
  }
  surface = allocate_surface(request.width, request.height, request.format, request.memory, false);
  return surface != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

void release_surface(Surface* surface) {
  if (surface != nullptr && surface == sdl.primary) {
    sdl.primary = nullptr;
    sdl.pending.clear();
    sdl.whole = false;
    drop_texture();
  }
  free_surface(surface);
}

// What of the primary the window shows: its top-left screen-size part (the client area with a
// clipper, the display mode's corner without one).
Rect shown_area() {
  if (sdl.primary == nullptr) return Rect{};
  return Rect{0, 0, std::min(sdl.primary->width, screen_size().width),
              std::min(sdl.primary->height, screen_size().height)};
}

Rect clip(const Rect& r, const Rect& to) {
  Rect c{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
         std::min(r.bottom, to.bottom)};
  return c.empty() ? Rect{} : c;
}

bool contains(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The area waits for the next present. A rectangle inside one already waiting adds nothing; one
// that covers waiting ones replaces them (a cell redrawn frame after frame goes out once).
void primary_changed(const Rect& area) {
  if (sdl.primary == nullptr || sdl.whole) return;
  const Rect r = clip(area, shown_area());
  if (r.empty()) return;
  for (const Rect& p : sdl.pending)
    if (contains(p, r)) return;
  std::erase_if(sdl.pending, [&](const Rect& p) { return contains(r, p); });
  sdl.pending.push_back(r);
  if (sdl.pending.size() > MAX_PENDING) {
    sdl.pending.clear();
    sdl.whole = true;
  }
}

const std::uint8_t* primary_at(int x, int y) {
  return sdl.primary->row(y) + static_cast<std::size_t>(x) * sdl.primary->format.bytes_pp();
}

// ---- the renderer's path ----

void read_back_renderer() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
  std::uint32_t format = SDL_GetWindowPixelFormat(sdl.window);
  if (SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
  std::vector<std::uint32_t> raw(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Reading in the window's own format is exact; a conversion on the way can round channels.
  SDL_Rect all{0, 0, w, h};
  SDL_RenderSetLogicalSize(sdl.renderer, 0, 0);
  int result = SDL_RenderReadPixels(sdl.renderer, &all, format, raw.data(), w * 4);
  SDL_RenderSetLogicalSize(sdl.renderer, sdl.texture_w, sdl.texture_h);
  if (result != 0) return;
  SDL_PixelFormat* pf = SDL_AllocFormat(format);
  if (pf == nullptr) return;
  sdl.read_back.resize(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    Uint8 r, g, b;
    SDL_GetRGB(raw[i], pf, &r, &g, &b);
    sdl.read_back[i] = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  SDL_FreeFormat(pf);
  sdl.read_back_w = w;
  sdl.read_back_h = h;
  sdl.read_back_done = true;
  sdl.read_back_wanted = false;
}

// Each waiting rectangle is its own texture update in the texture's format; the picture is then
// drawn whole, as a renderer's back buffer must be after every present.
bool present_through_renderer() {
  if (sdl.renderer == nullptr || sdl.texture == nullptr) return false;
  if (sdl.whole) {
    sdl.pending.assign(1, shown_area());
  }
  for (const Rect& r : sdl.pending) {
    const Rect t = clip(r, Rect{0, 0, sdl.texture_w, sdl.texture_h});
    if (t.empty()) continue;
    SDL_Rect target{t.left, t.top, t.width(), t.height()};
    SDL_UpdateTexture(sdl.texture, &target, primary_at(t.left, t.top), static_cast<int>(sdl.primary->pitch));
  }
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  if (sdl.read_back_wanted) read_back_renderer();
  SDL_RenderPresent(sdl.renderer);
  return true;
}

// ---- the window surface's path ----

// The screen's picture scaled into the client with its aspect kept, centred between black bars.
Letterbox letterbox_for(int window_w, int window_h) {
  Letterbox b;
  b.window_w = window_w;
  b.window_h = window_h;
  const std::int64_t sw = screen_size().width, sh = screen_size().height;
  if (sw <= 0 || sh <= 0 || window_w <= 0 || window_h <= 0) return b;
  if (std::int64_t{window_w} * sh <= std::int64_t{window_h} * sw) {
    b.w = window_w;
    b.h = static_cast<int>(sh * window_w / sw);
  } else {
    b.h = window_h;
    b.w = static_cast<int>(sw * window_h / sh);
  }
  b.x = (window_w - b.w) / 2;
  b.y = (window_h - b.h) / 2;
  return b;
}

// The first window pixel (of the picture's) whose source pixel is at or after `source`: the
// inverse of the nearest-pixel map window -> screen, source = pixel * screen / picture.
int first_pixel_of(int source, int screen, int picture) {
  return static_cast<int>((std::int64_t{source} * picture + screen - 1) / screen);
}

// 5-6-5 pixels (the full-screen format) widened to the window's 8-8-8 (with opaque alpha where
// it has alpha): each channel's top bits repeated below, as the screen's captures widen them;
// eight pixels at a time.
bool widens(std::uint32_t from, std::uint32_t to) {
  return from == SDL_PIXELFORMAT_RGB565 && (to == SDL_PIXELFORMAT_RGB888 || to == SDL_PIXELFORMAT_ARGB8888);
}

std::uint32_t widen_one(std::uint32_t v, std::uint32_t alpha) {
  const std::uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
  return alpha | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | (b << 3) | (b >> 2);
}

void widen_row(const std::uint8_t* in, std::uint32_t* out, int n, std::uint32_t alpha) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i five = _mm_set1_epi16(31), six = _mm_set1_epi16(63);
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha != 0 ? 0xFF00 : 0));
  for (; x + 8 <= n; x += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x));
    const __m128i r = _mm_srli_epi16(v, 11);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(v, 5), six);
    const __m128i b = _mm_and_si128(v, five);
    const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
    const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
    const __m128i green_blue = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
    const __m128i alpha_red = _mm_or_si128(r8, a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(green_blue, alpha_red));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(green_blue, alpha_red));
  }
#endif
  for (; x < n; ++x) out[x] = widen_one(std::uint32_t{in[2 * x]} | (std::uint32_t{in[2 * x + 1]} << 8), alpha);
}

// Converts a block of pixels between the screen's format and the window's.
void convert(int width, int height, std::uint32_t from, const std::uint8_t* source, int source_pitch,
             std::uint32_t to, std::uint8_t* target, int target_pitch) {
  if (!widens(from, to)) {
    SDL_ConvertPixels(width, height, from, source, source_pitch, to, target, target_pitch);
    return;
  }
  const std::uint32_t alpha = to == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  for (int y = 0; y < height; ++y)
    widen_row(source + static_cast<std::ptrdiff_t>(y) * source_pitch,
              reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * target_pitch), width, alpha);
}

// Copies a screen rectangle into the window surface, converting to its format, scaled to the
// picture where the client is not the screen's own size; returns the window rectangle it drew.
SDL_Rect draw_into_surface(SDL_Surface* target, const Rect& r) {
  const Letterbox& b = sdl.box;
  const int sw = screen_size().width, sh = screen_size().height;
  const std::uint32_t from = sdl_host::sdl_format_of(sdl.primary->format);
  const int to_bpp = target->format->BytesPerPixel;
  auto* pixels = static_cast<std::uint8_t*>(target->pixels);
  if (b.w == sw && b.h == sh) {
    convert(r.width(), r.height(), from, primary_at(r.left, r.top), static_cast<int>(sdl.primary->pitch),
            target->format->format,
                      pixels + static_cast<std::size_t>(b.y + r.top) * target->pitch +
                          static_cast<std::size_t>(b.x + r.left) * to_bpp,
                      target->pitch);
    return SDL_Rect{b.x + r.left, b.y + r.top, r.width(), r.height()};
  }
  // Every window pixel takes the screen pixel its position maps to, so rectangles drawn at
  // different times meet without seams.
  const int x0 = first_pixel_of(r.left, sw, b.w), x1 = first_pixel_of(r.right, sw, b.w);
  const int y0 = first_pixel_of(r.top, sh, b.h), y1 = first_pixel_of(r.bottom, sh, b.h);
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  sdl.row_buffer.resize(static_cast<std::size_t>(r.width()) * to_bpp);
  sdl.column_map.resize(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) sdl.column_map[x - x0] = static_cast<int>(std::int64_t{x} * sw / b.w) - r.left;
  int converted_row = -1;
  for (int y = y0; y < y1; ++y) {
    const int source_y = static_cast<int>(std::int64_t{y} * sh / b.h);
    std::uint8_t* out = pixels + static_cast<std::size_t>(b.y + y) * target->pitch + static_cast<std::size_t>(b.x) * to_bpp;
    if (source_y != converted_row) {
      convert(r.width(), 1, from, primary_at(r.left, source_y), static_cast<int>(sdl.primary->pitch),
              target->format->format, sdl.row_buffer.data(), r.width() * to_bpp);
      converted_row = source_y;
      if (to_bpp == 4) {
        auto* out32 = reinterpret_cast<std::uint32_t*>(out) + x0;
        const auto* in32 = reinterpret_cast<const std::uint32_t*>(sdl.row_buffer.data());
        for (int x = 0; x < x1 - x0; ++x) out32[x] = in32[sdl.column_map[x]];
      } else {
        for (int x = x0; x < x1; ++x)
          std::memcpy(out + static_cast<std::size_t>(x) * to_bpp,
                      sdl.row_buffer.data() + static_cast<std::size_t>(sdl.column_map[x - x0]) * to_bpp,
                      static_cast<std::size_t>(to_bpp));
      }
    } else {
      const std::uint8_t* above = out - target->pitch;
      std::memcpy(out + static_cast<std::size_t>(x0) * to_bpp, above + static_cast<std::size_t>(x0) * to_bpp,
                  static_cast<std::size_t>(x1 - x0) * to_bpp);
    }
  }
  return SDL_Rect{b.x + x0, b.y + y0, x1 - x0, y1 - y0};
}

void read_back_surface(SDL_Surface* target) {
  const int w = target->w, h = target->h;
  sdl.read_back.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const int bpp = target->format->BytesPerPixel;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p =
          static_cast<const std::uint8_t*>(target->pixels) + static_cast<std::size_t>(y) * target->pitch + x * bpp;
      Uint32 value = 0;
      std::memcpy(&value, p, static_cast<std::size_t>(bpp));
      Uint8 r, g, b;
      SDL_GetRGB(value, target->format, &r, &g, &b);
      sdl.read_back[static_cast<std::size_t>(y) * w + x] = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
  sdl.read_back_w = w;
  sdl.read_back_h = h;
  sdl.read_back_done = true;
  sdl.read_back_wanted = false;
}

// The waiting rectangles go straight into the window's framebuffer and only they are shown.
bool present_through_surface() {
  SDL_Surface* target = SDL_GetWindowSurface(sdl.window);
  if (target == nullptr) return false;
  if (target != sdl.shown_surface || target->w != sdl.box.window_w || target->h != sdl.box.window_h) {
    // A new framebuffer (the window was made or resized) holds nothing yet.
    sdl.shown_surface = target;
    sdl.box = letterbox_for(target->w, target->h);
    sdl.whole = true;
  }
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  std::vector<SDL_Rect> shown;
  if (sdl.whole) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    draw_into_surface(target, shown_area());
  } else {
    shown.reserve(sdl.pending.size());
    for (const Rect& r : sdl.pending) {
      const SDL_Rect s = draw_into_surface(target, r);
      if (s.w > 0 && s.h > 0) shown.push_back(s);
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (sdl.read_back_wanted) read_back_surface(target);
  if (sdl.whole) {
    SDL_UpdateWindowSurface(sdl.window);
  } else if (!shown.empty()) {
    SDL_UpdateWindowSurfaceRects(sdl.window, shown.data(), static_cast<int>(shown.size()));
  }
  return true;
}

// ---- presenting ----

std::uint64_t now_ticks() { return SDL_GetPerformanceCounter(); }

bool something_waits() { return sdl.primary != nullptr && (sdl.whole || !sdl.pending.empty()); }

void present_pending() {
  if (sdl.window == nullptr || !something_waits()) return;
  const bool done =
      sdl.path == sdl_host::PresentPath::surface ? present_through_surface() : present_through_renderer();
  if (!done) return;
  sdl.pending.clear();
  sdl.whole = false;
  sdl.now_wanted = false;
  ++sdl.presents;
  // The next present is due a refresh after this one (the frame wait makes it right then).
  sdl.next_due = now_ticks() + sdl.refresh_ticks;
}

bool due() { return sdl.now_wanted || static_cast<std::int64_t>(now_ticks() - sdl.next_due) >= 0; }

void present() {
  if (something_waits() && due()) present_pending();
}

// A texture of another size is made anew; its content comes with the next update.
void set_screen_size(std::int32_t width, std::int32_t height) {
  const bool changed = screen_size().width != width || screen_size().height != height;
  note_screen_size(width, height);
  if (!changed) return;
  if (sdl.texture != nullptr) make_texture();
  sdl.box = letterbox_for(sdl.box.window_w, sdl.box.window_h);
  sdl.whole = true;
}

std::uint64_t refresh_ticks_of(SDL_Window* window) {
  SDL_DisplayMode dm{};
  int hz = 0;
  const int index = SDL_GetWindowDisplayIndex(window);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &dm) == 0) hz = dm.refresh_rate;
  if (hz <= 0) hz = DEFAULT_REFRESH_HZ;
  return SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(hz);
}

// A renderer that draws with the processor gains nothing over the window's own surface and
// costs a whole-window copy per present: SDL's software renderer, and OpenGL on Mesa's software
// rasterisers (what a virtual or remote X server offers).
std::string software_renderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown renderer";
  std::string name = info.name != nullptr ? info.name : "unknown";
  if (name == "software" || (info.flags & SDL_RENDERER_ACCELERATED) == 0) return name;
  if (name.rfind("opengl", 0) == 0) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl = get_string != nullptr ? get_string(0x1F01 /* GL_RENDERER */) : nullptr;
    const std::string gl_name = gl != nullptr ? reinterpret_cast<const char*>(gl) : "";
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
      if (gl_name.find(soft) != std::string::npos) return name + " on " + gl_name;
  }
  return {};
}

std::string renderer_name(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "unknown";
}

sdl_host::PresentChoice setting_choice() {
  const char* v = std::getenv("TUMBLIX_PRESENT");
  const std::string s = v != nullptr ? v : "";
  if (s == "surface") return sdl_host::PresentChoice::surface;
  if (s == "renderer") return sdl_host::PresentChoice::renderer;
  return sdl_host::PresentChoice::automatic;
}

void log_sdl_error(const char* label) {
  log_text(label);
  log_text(SDL_GetError());
  log_end_line();
}

}  // namespace

DisplayTable sdl_display_table() {
  return DisplayTable{get_display_mode, set_display_mode, restore_display_mode, get_caps,
                      create_surface,   release_surface,  primary_changed,      present,
                      set_screen_size};
}

namespace sdl_host {

void set_present_choice(PresentChoice choice) { sdl.choice = choice; }

bool attach_window(SDL_Window* window) {
  detach_window();
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const PresentChoice choice = sdl.choice == PresentChoice::setting ? setting_choice() : sdl.choice;
  SDL_Renderer* renderer = nullptr;
  std::string why;
  if (choice != PresentChoice::surface) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
      log_sdl_error("sdl createrenderer - ");
      why = "no renderer";
    } else if (choice == PresentChoice::automatic) {
      const std::string soft = software_renderer(renderer);
      if (!soft.empty()) {
        why = "renderer " + soft + " draws in software";
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
      } else {
        why = "renderer " + renderer_name(renderer);
      }
    } else {
      why = "renderer " + renderer_name(renderer) + ", as set";
    }
  } else {
    why = "as set";
  }
  sdl.window = window;
  sdl.renderer = renderer;
  sdl.path = renderer != nullptr ? PresentPath::renderer : PresentPath::surface;
  if (sdl.path == PresentPath::surface) {
    // The window's own framebuffer (shared memory on X11), not one SDL would render itself.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window) == nullptr) {
      log_sdl_error("sdl getwindowsurface - ");
      sdl.window = nullptr;
      return false;
    }
  }
  sdl.refresh_ticks = refresh_ticks_of(window);
  sdl.shown_surface = nullptr;
  sdl.box = Letterbox{};
  sdl.next_due = now_ticks();
  sdl.whole = true;
  log_text("sdl present - ");
  log_text(sdl.path == PresentPath::surface ? "window surface" : "renderer");
  log_text(" (" + why + "), refresh ");
  log_unsigned(static_cast<std::uint32_t>(SDL_GetPerformanceFrequency() / std::max<std::uint64_t>(sdl.refresh_ticks, 1)));
  log_text(" Hz");
  log_end_line();
  make_texture();
  return true;
}

void show_window_picture(const std::uint32_t* pixels, int width, int height, const Rect& changed) {
  if (sdl.window == nullptr || width <= 0 || height <= 0) return;
  Rect r = clip(changed, Rect{0, 0, width, height});
  if (r.empty()) return;
  const std::uint32_t* source = pixels + static_cast<std::size_t>(r.top) * static_cast<std::size_t>(width) + r.left;
  if (sdl.path == PresentPath::surface) {
    SDL_Surface* target = SDL_GetWindowSurface(sdl.window);
    if (target == nullptr) return;
    r = clip(r, Rect{0, 0, target->w, target->h});
    if (r.empty()) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB888, source, width * 4, target->format->format,
                      static_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(r.top) * target->pitch +
                          static_cast<std::size_t>(r.left) * target->format->BytesPerPixel,
                      target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    const SDL_Rect shown{r.left, r.top, r.width(), r.height()};
    SDL_UpdateWindowSurfaceRects(sdl.window, &shown, 1);
  } else {
    if (sdl.renderer == nullptr) return;
    if (sdl.picture == nullptr || sdl.picture_w != width || sdl.picture_h != height) {
      if (sdl.picture != nullptr) SDL_DestroyTexture(sdl.picture);
      sdl.picture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (sdl.picture == nullptr) return;
      sdl.picture_w = width;
      sdl.picture_h = height;
      SDL_UpdateTexture(sdl.picture, nullptr, pixels, width * 4);
    } else {
      const SDL_Rect target{r.left, r.top, r.width(), r.height()};
      SDL_UpdateTexture(sdl.picture, &target, source, width * 4);
    }
    // A renderer's back buffer is undefined after a present: the whole picture every time.
    SDL_RenderCopy(sdl.renderer, sdl.picture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
  }
  ++sdl.presents;
}

void detach_window() {
  drop_texture();
  if (sdl.picture != nullptr) SDL_DestroyTexture(sdl.picture);
  sdl.picture = nullptr;
  if (sdl.renderer != nullptr) SDL_DestroyRenderer(sdl.renderer);
  sdl.renderer = nullptr;
  sdl.window = nullptr;
  sdl.shown_surface = nullptr;
  sdl.pending.clear();
  sdl.whole = false;
}

SDL_Window* attached_window() { return sdl.window; }
PresentPath present_path() { return sdl.path; }

void handle_render_reset(bool device_reset) {
  lose_surfaces(LossScope::video_memory);
  if (device_reset) make_texture();
  sdl.whole = true;
}

void redraw_whole() {
  if (sdl.primary != nullptr) sdl.whole = true;
}

void present_if_due() {
  if (something_waits() && due()) present_pending();
}

void present_now() { present_pending(); }

std::optional<std::uint64_t> ticks_until_present() {
  if (!something_waits()) return std::nullopt;
  if (sdl.now_wanted) return 0;
  const std::int64_t left = static_cast<std::int64_t>(sdl.next_due - now_ticks());
  return left > 0 ? static_cast<std::uint64_t>(left) : 0;
}

bool window_to_screen(int window_x, int window_y, float& x, float& y) {
  if (sdl.renderer != nullptr) {
    SDL_RenderWindowToLogical(sdl.renderer, window_x, window_y, &x, &y);
    return true;
  }
  if (sdl.box.w <= 0 || sdl.box.h <= 0) return false;
  x = static_cast<float>(window_x - sdl.box.x) * static_cast<float>(screen_size().width) / static_cast<float>(sdl.box.w);
  y = static_cast<float>(window_y - sdl.box.y) * static_cast<float>(screen_size().height) / static_cast<float>(sdl.box.h);
  return true;
}

std::uint32_t sdl_format_of(const PixelFormat& format) {
  if (format == FORMAT_565) return SDL_PIXELFORMAT_RGB565;
  if (format == FORMAT_555) return SDL_PIXELFORMAT_RGB555;
  // 24-bit pixels are stored low byte first: blue, green, red in memory.
  if (format == FORMAT_888_24) return SDL_PIXELFORMAT_BGR24;
  if (format == FORMAT_888_32) return SDL_PIXELFORMAT_RGB888;
  return SDL_PIXELFORMAT_UNKNOWN;
}

PixelFormat format_of_sdl(std::uint32_t sdl_format) {
  switch (SDL_BYTESPERPIXEL(sdl_format)) {
    case 2: {
      int bpp = 0;
      Uint32 r = 0, g = 0, b = 0, a = 0;
      SDL_PixelFormatEnumToMasks(sdl_format, &bpp, &r, &g, &b, &a);
      PixelFormat f{16, r, g, b};
      return f == FORMAT_555 ? FORMAT_555 : FORMAT_565;
    }
    case 3: return FORMAT_888_24;
    default: return FORMAT_888_32;
  }
}

std::uint32_t present_count() { return sdl.presents; }

void request_read_back() {
  sdl.read_back_wanted = true;
  sdl.read_back_done = false;
  sdl.now_wanted = true;
  if (!something_waits()) redraw_whole();
}
bool read_back_ready() { return sdl.read_back_done; }
const std::vector<std::uint32_t>& read_back_pixels() { return sdl.read_back; }
int read_back_width() { return sdl.read_back_w; }
int read_back_height() { return sdl.read_back_h; }

}  // namespace sdl_host
}  // namespace dxsystem::host
