// The window data model of the platform layer: every flag, mode record, rectangle and procedure
// slot that the window, surface, input, sound and mode-change code share. One copy per library
// (the game and the editor each link their own), plain module variables as the layer is designed:
// the window procedure, the mode-change handlers and the drawing code read and write them directly.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/host/host_types.h"
#include "platform/host/pixel_format.h"
#include "platform/host/win_defs.h"

namespace dxsystem {

// The host's records, named as the layer's own.
using host::DisplayCaps;
using host::ModeRecord;
using host::Rect;
using host::DDCKEYCAPS_SRCBLT;

// The procedure slots. The main loop calls the frame routine once per pass in which no message
// was waiting and the window is active; the routine draws, advances and paces itself. Key codes
// are Windows virtual-key codes (below 256) or the joystick codes 200..205; up is 0 for a press,
// 1 for a release. Repaint kind 1 follows a display change, 2 an activation, a paint request or a
// switch to full screen.
using FrameProc = void (*)();
using KeyProc = void (*)(std::uint32_t key, std::uint8_t up);
using RepaintProc = void (*)(std::uint8_t kind);
using ImageReloadProc = void (*)(std::uint32_t image_number);

// Flags.
extern bool win_fs;              // true: windowed; false: full screen
extern bool enable_FS;           // the current desktop can host the window
extern bool app_active_flag;     // the game window is the active application
extern bool drawing_enabled;     // blits and presents may touch the surfaces
extern bool surfaces_ready;      // the last restore or the start-up has completed
// cleared by close or destroy; atomic because the sound stream thread reads it
extern std::atomic<bool> running;
// the window procedure is inside RepaintHandler; atomic because a worker may wait on it
extern std::atomic<bool> redraw_in_progress;
extern bool message_guard_free;  // no mode-related message is being handled
extern bool repaint_request;     // the next paint redraws the whole screen first
extern bool hide_to_tray;        // F9 was pressed; the main loop hides the window

// Errors.
extern std::uint32_t last_DRX_error;   // 0, or 590 for good after a failed restore
extern std::uint32_t last_dx_result;   // result of the last DirectDraw call that keeps it

// Modes: the one the game asks for, the desktop as last reported, and the one before it.
extern ModeRecord back_mode;
extern ModeRecord active_mode;
extern ModeRecord previous_mode;

// The screen size the drawing code works with: back_mode's width and height.
extern std::uint16_t screen_width;
extern std::uint16_t screen_height;

// Rectangles: the client rectangle, the client area in desktop coordinates (0, 0, 800, 600 in
// full screen) and the outer window rectangle saved when leaving windowed mode.
extern Rect client_rect;
extern Rect primary_rect;
extern Rect app_win_rect;

// The capability records of the driver and of the emulation layer.
extern DisplayCaps driver_caps;
extern DisplayCaps soft_caps;

// The name given to init_dxsystem, used by the single-instance check.
extern std::string window_name;

// The game window, its accelerator table, and the display mode the mode query returned at
// start-up (the desktop's, with its pixel format).
extern WindowHandle app_window;
extern std::uint32_t acc_handle;
extern ModeRecord display_mode_desc;
extern host::PixelFormat display_format_desc;

// The one-second game timer.
extern std::uint32_t seconds_counter;
extern bool timer_counting;

// Procedure slots, each pointing at a do-nothing procedure until a screen or the image owner
// replaces it.
extern FrameProc FrameHandler;
extern KeyProc KeyHandler;
extern RepaintProc RepaintHandler;
extern ImageReloadProc image_reload_handler;

void no_frame_handler();
void no_key_handler(std::uint32_t key, std::uint8_t up);
void no_repaint_handler(std::uint8_t kind);
void no_image_reload_handler(std::uint32_t image_number);

// Puts every value above back to what it is right after init_dxsystem: the flags of the data
// model's table (drawing_enabled false until the dirty list exists, win_fs windowed until
// init_window_system decides), zero errors, zero modes and rectangles, the do-nothing procedures.
void reset_dx_state();

// The message guard: taken by each mode-related handler for its whole run, so that the nested
// messages its own window calls produce fall through to the default handling.
inline bool take_message_guard() {
  if (!message_guard_free) return false;
  message_guard_free = false;
  return true;
}
inline void free_message_guard() { message_guard_free = true; }

}  // namespace dxsystem
