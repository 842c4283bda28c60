// Display-mode changes and activation: re-establishing the cooperative level, the display mode and
// the surfaces after switching away and back, minimising, Alt+Enter, the maximise button and
// desktop mode changes, then rebuilding lost images and asking the screen to redraw.
#pragma once

#include <cstdint>

#include "platform/host/win_defs.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

inline constexpr std::uint32_t DRX_RESTORE_FAILED = 590;

// Stages, for the log: 1 full screen after activation, 2 display change, 3 activation, 4 maximise
// or Alt+Enter.
bool restore_surface(const ModeRecord& mode, WindowHandle window, bool windowed, bool mode_set, std::uint32_t stage);
void switch_to_full_screen(WindowHandle window);
void minimize_window(WindowHandle window);
void restore_mode_aFS(WindowHandle window, const ModeRecord& mode, bool flag);
bool process_activate(WindowHandle window, std::uint32_t& error);
bool process_changemode(WindowHandle window, std::uint32_t& error);
void check_3dmenu_state();

// The window procedure's handlers.
void handle_activate(WindowHandle window, std::uint32_t wparam);
void handle_display_change(WindowHandle window, std::uint32_t wparam, std::int32_t lparam);
void toggle_full_screen(WindowHandle window);
void maximise_switch(WindowHandle window);

}  // namespace dxsystem
