// The window procedure and its paint. Mode-related messages are handled only while the message
// guard is free; the nested messages a handler's own window calls produce go to the default
// handling instead of starting a second mode change.
#include "platform/system/window_proc.h"

#include <algorithm>

#include "platform/bootlog/boot_log.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/host/host.h"
#include "platform/input/joystick.h"
#include "platform/input/mouse.h"
#include "platform/system/dx_state.h"
#include "platform/system/game_timer.h"
#include "platform/system/mode_change.h"
#include "platform/system/text_lines.h"
#include "platform/system/tray_icon.h"

namespace dxsystem {

namespace {

// Turns window messages into changes of the shared display state and calls to the installed
// handlers. Most mode, activation and paint messages are acted on only while message_guard_free is
// set, some also only once surfaces_ready is; otherwise they take the default handling. paint
// holds the guard while it works. Closing and F9 merely set flags, running and hide_to_tray, for
// the main loop to act on.
void repaint_whole_screen() {
  redraw_in_progress = true;
  RepaintHandler(2);
  redraw_in_progress = false;
}

void paint(WindowHandle window) {
  // Both ways out of this function call free_message_guard; a new early return must do so too, or
  // guarded messages would stay with the default handling.
  message_guard_free = false;
  Rect area;
  // Even when begin_paint fails, end_paint is called and a pending repaint request is served; only
  // the copy from the back buffer is left out.
  if (!host::window.begin_paint(window, area)) {
    host::window.end_paint(window);
    if (repaint_request) {
      repaint_whole_screen();
      repaint_request = false;
    }
    free_message_guard();
    return;
  }
  redraw_in_progress = true;
  host::window.get_client_area(client_rect, primary_rect);
  // A requested repaint comes before the copy, so what the handler draws into the back buffer
  // reaches the screen in this same paint.
  if (repaint_request) {
    RepaintHandler(2);
    redraw_in_progress = false;
    repaint_request = false;
  }
  // The invalid part of the client comes from the back buffer, at the same place.
  const Rect source{std::max(area.left, 0), std::max(area.top, 0), std::min<std::int32_t>(area.right, screen_width),
                    std::min<std::int32_t>(area.bottom, screen_height)};
  // On a 640 by 480 screen an area of -10, 20, 700, 500 is clipped to 0, 20, 640, 480. With
  // primary_rect starting at 100, 50 it lands at 100, 70.
  if (!source.empty() && back_buffer != nullptr && primary_surface != nullptr) {
    blt_to_screen(primary_surface, primary_rect.left + source.left, primary_rect.top + source.top, back_buffer, source);
    host::display.present();
  }
  redraw_in_progress = false;
  host::window.end_paint(window);
  refresh_back_lock();
  free_message_guard();
}

}  // namespace

// A message that is fully dealt with returns 0. Some cases act and still end in fallback, which
// passes the original arguments on: minimising, the timers and the tray icon.
std::int32_t window_proc(WindowHandle window, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  const auto fallback = [&] { return host::window.def_window_proc(window, message, wparam, lparam); };
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
      // Closing does not reach the default handling, which under Win32 would destroy the window at
      // once; the quit message and the cleared flag end the program instead.
      running = false;
      host::window.post_quit_message(0);
      return 0;
    case WM_MOVE:
      if (!message_guard_free) return fallback();
      host::window.get_client_area(client_rect, primary_rect);
      return 0;
    case WM_SIZE:
      if (wparam == SIZE_MINIMIZED && message_guard_free) {
        app_active_flag = false;
        drawing_enabled = false;
        restart_mouse(win_fs, MOUSE_DEACTIVATE);
        return fallback();
      }
      // Maximising is taken as a request to switch modes, so unlike minimising it is kept from the
      // default handling.
      if (wparam == SIZE_MAXIMIZED && message_guard_free) {
        maximise_switch(window);
        return 0;
      }
      return fallback();
    case WM_ACTIVATE:
      if (!message_guard_free || !surfaces_ready) return fallback();
      handle_activate(window, wparam);
      return 0;
    case WM_PAINT:
      // Falling back matters here: the Win32 default handling validates the invalid area, without
      // which WM_PAINT would keep coming.
      if (!surfaces_ready || !message_guard_free) return fallback();
      paint(window);
      return 0;
    case WM_DISPLAYCHANGE:
      if (!message_guard_free || !surfaces_ready) return fallback();
      handle_display_change(window, wparam, lparam);
      return 0;
    case WM_KEYDOWN:
      // Only the press of F9 is withheld from KeyHandler; its release still arrives there with 1,
      // the code for a key going up.
      if (wparam == VK_F9) {
        hide_to_tray = true;
      } else if (wparam != VK_OEM_3) {
        KeyHandler(wparam, 0);
      }
      return 0;
    case WM_KEYUP:
      if (wparam != VK_OEM_3) KeyHandler(wparam, 1);
      return 0;
    case WM_COMMAND:
      if (low_word(wparam) == IDM_TOGGLEFULLSCREEN && message_guard_free) toggle_full_screen(window);
      return 0;
    case WM_SYSCOMMAND:
      // The screen saver never starts while the game has the focus.
      if ((wparam & 0xFFF0) == SC_SCREENSAVE) return 0;
      return fallback();
    case WM_TIMER:
      if (wparam == JOYSTICK_TIMER) {
        joystick_poll();
      } else if (wparam == GAME_TIMER && timer_counting && app_active_flag) {
        ++seconds_counter;
      }
      return fallback();
    case WM_MOUSEMOVE:
      if (message_guard_free && mouse_enabled) return 0;
      return fallback();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return 0;
    case WM_LBUTTONDBLCLK:
      log_value("mouse_double_click ", 1);
      return 0;
    case WM_TEXTLINE:
      draw_posted_line();
      return 0;
    case WM_TRAYICON:
      // The low word of lparam holds the mouse message; button releases and moves over the icon do
      // nothing here.
      if (low_word(static_cast<std::uint32_t>(lparam)) == WM_LBUTTONDOWN ||
          low_word(static_cast<std::uint32_t>(lparam)) == WM_RBUTTONDOWN)
        tray_click(window);
      return fallback();
    default: return fallback();
  }
}

std::int32_t null_window_proc(WindowHandle, std::uint32_t, std::uint32_t, std::int32_t) { return 0; }

}  // namespace dxsystem
