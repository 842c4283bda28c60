// The SDL host's display: the screen as SDL shows it. The primary surface is memory in the
// screen's format; the part of it under the window's client area (the whole client while a
// clipper is attached, the mode's 800 x 600 in full screen) reaches the window by the rectangles
// that changed. They wait and go out together at most once per display refresh (presents keep
// the refresh's rate without waiting for it: no vsync, the game keeps its own frame grid), and
// those still waiting go out when the refresh comes even if no later frame draws: the SDL host's
// frame wait and message pump look. Two ways out, chosen when the window is attached: a streaming
// texture in the primary's format drawn scaled by a renderer, or, where the renderer would draw
// in software anyway, the window's own surface, into which the rectangles are copied directly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/host.h"

namespace dxsystem::host {

DisplayTable sdl_display_table();

namespace sdl_host {

// How the picture reaches the window. The choice is made when a window is attached: `setting`
// reads TUMBLIX_PRESENT ("renderer", "surface"; anything else is `automatic`), `automatic` takes
// the renderer unless it draws in software (SDL's software renderer, OpenGL on a software
// rasteriser). The boot log says which path was taken and why.
enum class PresentPath : std::uint8_t { renderer, surface };
enum class PresentChoice : std::uint8_t { setting, automatic, renderer, surface };
void set_present_choice(PresentChoice choice);
PresentPath present_path();

// The window the picture goes to; the window half creates it and attaches it here. Returns false
// (with SDL's error in the boot log) when neither path can be made for it.
bool attach_window(SDL_Window* window);
void detach_window();
SDL_Window* attached_window();

// The next present shows the whole picture and the bars around it (the window was exposed or
// resized).
void redraw_whole();
// Shows what waits if its refresh has come (the frame wait and the message pump call it).
void present_if_due();
// Shows what waits now, refresh or not.
void present_now();
// Ticks until what waits is due (0: now); nothing when nothing waits.
std::optional<std::uint64_t> ticks_until_present();
// A window position in the screen's coordinates (the picture may be scaled and centred).
bool window_to_screen(int window_x, int window_y, float& x, float& y);
// Shows the window's own picture (model::window_picture, 0xRRGGBB, width x height) after the
// area changed: a window that draws without DirectDraw. Presented at once, on either path.
void show_window_picture(const std::uint32_t* pixels, int width, int height, const Rect& changed);

// SDL's render events: targets reset (the texture's content is gone) or device reset (the texture
// itself is gone). Video-memory surfaces are lost, as after a switch away in full screen.
void handle_render_reset(bool device_reset);

// The SDL pixel format of a host pixel format (SDL_PIXELFORMAT_UNKNOWN when none fits).
std::uint32_t sdl_format_of(const PixelFormat& format);
// The host pixel format of an SDL display format.
PixelFormat format_of_sdl(std::uint32_t sdl_format);

// Presents that found something changed.
std::uint32_t present_count();

// Reads back the next presented picture before it reaches the screen: the window's pixels as
// 0xRRGGBB values, row by row. The next present follows at once and fills it (with what waits,
// or the whole picture when nothing does).
void request_read_back();
bool read_back_ready();
const std::vector<std::uint32_t>& read_back_pixels();
int read_back_width();
int read_back_height();

}  // namespace sdl_host
}  // namespace dxsystem::host
