// Storage and start values of the platform layer's window data model.
#include "platform/system/dx_state.h"

#include "platform/host/host.h"

namespace dxsystem {

// Defines the window state shared across the layer with its start values, which reset_dx_state
// assigns again later. The procedure slots start on do-nothing functions, so a call through one is
// valid before a screen installs its own. A variable added here needs a matching line in the
// reset, or it keeps its old value.
bool win_fs = true;
bool enable_FS = true;
bool app_active_flag = true;
bool drawing_enabled = false;
bool surfaces_ready = false;
std::atomic<bool> running = true;
std::atomic<bool> redraw_in_progress = false;
bool message_guard_free = true;
bool repaint_request = false;
bool hide_to_tray = false;

std::uint32_t last_DRX_error = 0;
std::uint32_t last_dx_result = 0;

ModeRecord back_mode;
ModeRecord active_mode;
ModeRecord previous_mode;

std::uint16_t screen_width = 800;
std::uint16_t screen_height = 600;

Rect client_rect;
Rect primary_rect;
Rect app_win_rect;

DisplayCaps driver_caps;
DisplayCaps soft_caps;

std::string window_name;

WindowHandle app_window = 0;
std::uint32_t acc_handle = 0;
ModeRecord display_mode_desc;
host::PixelFormat display_format_desc;

std::uint32_t seconds_counter = 0;
bool timer_counting = false;

void no_frame_handler() {}
void no_key_handler(std::uint32_t, std::uint8_t) {}
void no_repaint_handler(std::uint8_t) {}
void no_image_reload_handler(std::uint32_t) {}

FrameProc FrameHandler = no_frame_handler;
KeyProc KeyHandler = no_key_handler;
RepaintProc RepaintHandler = no_repaint_handler;
ImageReloadProc image_reload_handler = no_image_reload_handler;

void reset_dx_state() {
  win_fs = true;
  enable_FS = true;
  app_active_flag = true;
  drawing_enabled = false;
  surfaces_ready = false;
  // The sound stream thread loops only while this is true, so it must be set again before sound is
  // started after a shutdown.
  running = true;
  redraw_in_progress = false;
  message_guard_free = true;
  repaint_request = false;
  hide_to_tray = false;
  last_DRX_error = 0;
  last_dx_result = 0;
  back_mode = {};
  active_mode = {};
  previous_mode = {};
  screen_width = 800;
  screen_height = 600;
  // The host is told the size separately; assigning the two variables alone would not reach it.
  host::display.set_screen_size(screen_width, screen_height);
  client_rect = {};
  primary_rect = {};
  app_win_rect = {};
  driver_caps = {};
  soft_caps = {};
  window_name.clear();
  // Only the stored handle is cleared; no window is destroyed here.
  app_window = 0;
  acc_handle = 0;
  display_mode_desc = {};
  display_format_desc = {};
  seconds_counter = 0;
  timer_counting = false;
  FrameHandler = no_frame_handler;
  KeyHandler = no_key_handler;
  RepaintHandler = no_repaint_handler;
  image_reload_handler = no_image_reload_handler;
}

}  // namespace dxsystem
