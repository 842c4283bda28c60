// The main loop both libraries run: one window message per pass, else a frame of the current
// screen, then the step that hides the window to the tray after F9. The game rests 10 ms a pass
// while its window is inactive or about to hide; the editor's loop never sleeps.
#pragma once

namespace dxsystem {

struct MainLoopVariant {
  bool sleeps_while_inactive = true;
};
inline constexpr MainLoopVariant GAME_MAIN_LOOP{true};
inline constexpr MainLoopVariant EDITOR_MAIN_LOOP{false};

// One pass: sleep 10 ms if the variant rests and the window is inactive or hide_to_tray is set;
// then handle one waiting message of the window, or else, while the window is active, call
// FrameHandler and, if hide_to_tray is set, hide the window to the tray.
void main_loop_pass(const MainLoopVariant& variant);
// Passes until `running` is cleared (by closing the window or by a screen).
void run_main_loop(const MainLoopVariant& variant);

}  // namespace dxsystem
