// Start-up and shutdown of the platform layer's window and DirectDraw state: the single-instance
// check, the boot log, the window in the chosen mode, the accelerator table, DirectDraw with its
// full-screen fallbacks, and the shutdown in its order.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host/win_defs.h"

namespace dxsystem {

// The first call of the layer. A window of class and title `name` already running is brought to
// the front and this process ends with exit code 1, before the boot log is touched.
void init_dxsystem(std::string_view name);
// Opens the window and DirectDraw in the mode asked for; false when the program must end.
bool set_DRX_videomode(std::uint32_t width, std::uint32_t height, std::uint32_t bits_pp, std::uint8_t windowed,
                       std::uint32_t unused);
void init_window_system(bool windowed, std::int32_t x, std::int32_t y);
void init_accelerator_tables();
bool directdraw_init(std::uint32_t width, std::uint32_t height, std::uint32_t bits_pp, bool windowed);
// Gives the window the style and place of the current win_fs.
void restore_window(WindowHandle window);
// The window in the windowed style, shown where it was (app_win_rect).
void place_window_back(WindowHandle window);
// The window as a popup covering the screen, shown.
void place_full_screen(WindowHandle window, bool topmost);
// The last call of the layer.
void done_dxsystem();

}  // namespace dxsystem
