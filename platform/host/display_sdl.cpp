// The SDL display: desktop mode queries, the virtual full-screen mode, the streaming texture and
// the present.
#include "platform/host/display_sdl.h"

#include <algorithm>

#include "platform/bootlog/boot_log.h"
#include "platform/host/dx_result.h"

namespace dxsystem::host {

namespace {

struct SdlDisplay {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::uint32_t texture_format = SDL_PIXELFORMAT_UNKNOWN;
  int texture_w = 0;
  int texture_h = 0;
  Surface* primary = nullptr;
  bool mode_set = false;  // a full-screen mode is in force instead of the desktop's
  ModeRecord mode;
  PixelFormat format;
  bool changed = false;
  std::uint32_t presents = 0;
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

// The texture shows the client area: the game's screen size in the primary's format.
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
  sdl.changed = true;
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
    return DD_OK;
  }
  surface = allocate_surface(request.width, request.height, request.format, request.memory, false);
  return surface != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

void release_surface(Surface* surface) {
  if (surface != nullptr && surface == sdl.primary) {
    sdl.primary = nullptr;
    drop_texture();
  }
  free_surface(surface);
}

// The area is in the primary's memory coordinates: the client area with a clipper, the display
// mode without one; the texture shows its top-left 800 x 600.
void primary_changed(const Rect& area) {
  if (sdl.texture == nullptr || sdl.primary == nullptr) return;
  Rect r{std::max(area.left, 0), std::max(area.top, 0),
         std::min({area.right, sdl.primary->width, sdl.texture_w}),
         std::min({area.bottom, sdl.primary->height, sdl.texture_h})};
  if (r.empty()) return;
  SDL_Rect target{r.left, r.top, r.width(), r.height()};
  const std::uint8_t* source =
      sdl.primary->row(r.top) + static_cast<std::size_t>(r.left) * sdl.primary->format.bytes_pp();
  SDL_UpdateTexture(sdl.texture, &target, source, static_cast<int>(sdl.primary->pitch));
  sdl.changed = true;
}

void read_back_window() {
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

void present() {
  if (!sdl.changed || sdl.renderer == nullptr || sdl.texture == nullptr) return;
  sdl.changed = false;
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  if (sdl.read_back_wanted) read_back_window();
  SDL_RenderPresent(sdl.renderer);
  ++sdl.presents;
}

// A texture of another size is made anew; its content comes with the next update.
void set_screen_size(std::int32_t width, std::int32_t height) {
  note_screen_size(width, height);
  if (sdl.texture != nullptr && (sdl.texture_w != width || sdl.texture_h != height)) make_texture();
}

}  // namespace

DisplayTable sdl_display_table() {
  return DisplayTable{get_display_mode, set_display_mode, restore_display_mode, get_caps,
                      create_surface,   release_surface,  primary_changed,      present,
                      set_screen_size};
}

namespace sdl_host {

bool attach_window(SDL_Window* window) {
  detach_window();
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    log_text("sdl createrenderer - ");
    log_text(SDL_GetError());
    log_end_line();
    return false;
  }
  sdl.window = window;
  sdl.renderer = renderer;
  make_texture();
  return true;
}

void detach_window() {
  drop_texture();
  if (sdl.renderer != nullptr) SDL_DestroyRenderer(sdl.renderer);
  sdl.renderer = nullptr;
  sdl.window = nullptr;
}

SDL_Window* attached_window() { return sdl.window; }

void handle_render_reset(bool device_reset) {
  lose_surfaces(LossScope::video_memory);
  if (device_reset) make_texture();
  sdl.changed = true;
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
  sdl.changed = true;
}
bool read_back_ready() { return sdl.read_back_done; }
const std::vector<std::uint32_t>& read_back_pixels() { return sdl.read_back; }
int read_back_width() { return sdl.read_back_w; }
int read_back_height() { return sdl.read_back_h; }

}  // namespace sdl_host
}  // namespace dxsystem::host
