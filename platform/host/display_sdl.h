// The SDL host's display: the screen as SDL shows it. The primary surface is memory in the
// screen's format; the part of it under the window's client area (primary_rect while a clipper is
// attached, the whole 800 x 600 mode in full screen) is uploaded, rectangle by rectangle, into a
// streaming texture of the same format, drawn scaled with the aspect kept (black bars where the
// window or the desktop has another shape) and presented only when something changed. No vsync:
// the game keeps its own frame grid.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host/host.h"

namespace dxsystem::host {

DisplayTable sdl_display_table();

namespace sdl_host {

// The window the picture goes to; the window half creates it and attaches it here. Returns false
// (with SDL's error in the boot log) when no renderer can be made for it.
bool attach_window(SDL_Window* window);
void detach_window();
SDL_Window* attached_window();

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
// 0xRRGGBB values, row by row. Filled by the present that follows the request.
void request_read_back();
bool read_back_ready();
const std::vector<std::uint32_t>& read_back_pixels();
int read_back_width();
int read_back_height();

}  // namespace sdl_host
}  // namespace dxsystem::host
