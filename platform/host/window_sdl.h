// The SDL host's window: the shared window model realised on one SDL window (desktop full screen
// while DirectDraw's exclusive level is set, a decorated window otherwise), SDL's events turned
// into the messages Windows would send, the per-user endpoints for the single-instance checks,
// SDL's clock, cursor and message boxes, and SDL's joysticks.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host/host.h"

namespace dxsystem::host {

WindowTable sdl_window_table();

namespace sdl_host {

// The game window, when it exists.
SDL_Window* game_window();
// How often another instance asked this one to come to the front.
std::uint32_t front_request_count();

}  // namespace sdl_host
}  // namespace dxsystem::host
