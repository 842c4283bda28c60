// The game window's procedure: closing, moving, minimising and maximising, activation, painting,
// display changes, keys (F9 hides, 0xC0 is swallowed), the Alt+Enter command, the screen saver,
// the joystick and game timers, the mouse and the tray icon's click.
#pragma once

#include <cstdint>

#include "platform/host/win_defs.h"

namespace dxsystem {

std::int32_t window_proc(WindowHandle window, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);
// What replaces it at shutdown: every message answered with 0.
std::int32_t null_window_proc(WindowHandle window, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);

}  // namespace dxsystem
