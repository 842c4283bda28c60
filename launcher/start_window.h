// The start window "Start Center": a borderless 500 x 400 window in the middle of the screen with
// the background picture and, on its right, the current panel (1 the main panel, 2 the community
// panel), which slides up into place whenever it changes. Its window procedure answers the hot
// areas: panels, the read-me and the web pages (opened by the desktop while the launcher waits,
// minimised), closing, playing (after the window has gone) and the editor (run from the click).
//
// The launcher is a program of its own with its own copy of the host layer, so its window is the
// one window of that copy, realised by the SDL host like the game's; it paints with the host's
// window picture (as GDI would) instead of a DirectDraw surface. Its window and class are gone
// before the game or the editor opens theirs, so the desktop shows one window at a time.
#pragma once

#include <cstdint>

#include "platform/host/win_defs.h"

namespace launcher {

inline constexpr std::int32_t WINDOW_WIDTH = 500;
inline constexpr std::int32_t WINDOW_HEIGHT = 400;
inline constexpr std::int32_t PANEL_X = 223;
inline constexpr std::int32_t PANEL_REST_Y = 136;
inline constexpr std::int32_t PANEL_WIDTH = 277;
inline constexpr std::int32_t PANEL_HEIGHT = 264;
inline constexpr std::int32_t SLIDE_START_Y = 400;
inline constexpr std::int32_t SLIDE_STEP = 2;
// The window's class and title; the game's and the editor's windows are "Tumblix" and "Editor".
inline constexpr const char* START_WINDOW_NAME = "Start Center";

enum class PendingAction : std::uint8_t { none, play };

struct LauncherState {
  std::uint8_t current_panel = 1;
  std::int32_t panel_y = SLIDE_START_Y;  // the sliding panel's top edge
  bool sliding = false;
  bool running = false;
  PendingAction pending = PendingAction::none;
  int hot_area = 0;                      // under the mouse: 0 none, else 1 … 12
  std::uint32_t step_period = 0;         // time-stamp ticks of one slide step
  dxsystem::WindowHandle window = 0;
};
extern LauncherState state;

// The game and the editor as the launcher reaches them: the program plugs in the game library's
// PLAY_GAME (found at run time) and the linked PLAY_EDITOR; empty, they do nothing.
extern void (*PlayGameEntry)(std::uint8_t* flag);
extern void (*PlayEditorEntry)();

// Steps 1 to 3 of running the window: cursors, class, window, pictures, the slide started.
// False when the class cannot be registered or the window made (the program ends with exit code 1).
bool OpenStartWindow();
// One pass of the message loop: a waiting message is dispatched, else one slide step is made while
// sliding. False when there was nothing to do.
bool LoopPass();
// The message loop (waiting for messages while nothing slides), then step 5: the window and its
// class go, and the pending action runs.
void RunMessageLoop();
void CloseStartWindow();
// All of it: open, loop, close. False as OpenStartWindow.
bool RunStartWindow();

// One slide step, and the window procedure; exposed for tests.
void SlideStep();
std::int32_t StartWindowProc(dxsystem::WindowHandle window, std::uint32_t message, std::uint32_t wparam,
                             std::int32_t lparam);

// The step period as calibrated: time-stamp ticks over a 100 ms sleep, divided by 40 (about 2.5 ms).
std::uint32_t CalibrateStepPeriod();

}  // namespace launcher
