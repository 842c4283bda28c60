// Surviving what the user does to the window and the desktop: each handler takes the message
// guard for its whole run, re-establishes DirectDraw, rebuilds lost images through
// check_image_list and has the current screen redrawn.
#include "platform/system/mode_change.h"

#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"
#include "platform/input/joystick.h"
#include "platform/input/mouse.h"
#include "platform/system/startup.h"

namespace dxsystem {

namespace {

// The first three labels say active_mode whatever record is passed; the callers here pass
// active_mode itself.
void log_modes(const ModeRecord& mode) {
  log_value_unsigned("active_mode.scr_x - ", mode.scr_x);
  log_value_unsigned("active_mode.scr_y - ", mode.scr_y);
  log_value_unsigned("active_mode.scr_b - ", mode.scr_b);
  log_value_unsigned("back_mode.scr_x - ", back_mode.scr_x);
  log_value_unsigned("back_mode.scr_y - ", back_mode.scr_y);
  log_value_unsigned("back_mode.scr_b - ", back_mode.scr_b);
}

std::uint32_t full_screen_level() { return DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN; }

// redraw_in_progress is raised only for the length of the RepaintHandler call.
void repaint(std::uint8_t kind) {
  redraw_in_progress = true;
  RepaintHandler(kind);
  redraw_in_progress = false;
}

// The failure of a restore after Alt+Enter, the maximise button or the switch to full screen:
// recorded for good, and the game waits minimised.
void give_up_minimised(WindowHandle window) {
  // With this set, process_activate minimises the window again instead of restoring, unless
  // enable_FS is off and win_fs is on, which leads to switch_to_full_screen.
  last_DRX_error = DRX_RESTORE_FAILED;
  app_active_flag = false;
  drawing_enabled = false;
  win_fs = true;
  host::window.show_window(window, SW_MINIMIZE);
}

// Returns false so that restore_surface can log the failure, reopen surfaces_ready and leave in
// one statement.
bool restore_failed(const char* where, std::uint32_t stage) {
  log_value_unsigned(where, stage);
  // The restore has run its course, so messages are handled again; the next activation or
  // display change retries it.
  surfaces_ready = true;
  return false;
}

}  // namespace

// The steps build on each other: cooperative level, then display mode, then surfaces, then the
// procedures for the pixel depth, then the images. While surfaces_ready is false, handle_activate
// neither starts another restore nor touches mouse and joysticks, so each way out has to set it
// again.
bool restore_surface(const ModeRecord& mode, WindowHandle window, bool windowed, bool mode_set, std::uint32_t stage) {
  surfaces_ready = false;
  log_separator('-', 32);
  log_line("starting restore_surface");
  log_modes(mode);
  log_value_bool("win_fs - ", windowed);

  // An exclusive mode that is already set counts as success here; any other code but DD_OK ends
  // the restore.
  std::uint32_t result = host::window.set_cooperative_level(window, windowed ? DDSCL_NORMAL : full_screen_level());
  last_dx_result = result;
  log_value_result("setcooperativelevel - ", result, DxForm::low16);
  if (result != host::DD_OK && result != host::DDERR_EXCLUSIVEMODEALREADYSET)
    return restore_failed("restore_surface failed (1) on stage ", stage);

  log_text("mode_set");
  log_bool(mode_set);
  log_end_line();
  if (mode_set) {
    // Full screen takes the game's own mode from back_mode, not the desktop mode passed in. The
    // callers ask for a mode set only when going full screen, so a windowed restore leaves the
    // desktop as it is.
    result = host::display.set_display_mode(windowed ? mode : back_mode);
    last_dx_result = result;
    log_value_result("restore_surface setdisplaymode - ", result, DxForm::low16);
    if (result != host::DD_OK) return restore_failed("restore_surface failed (2) on stage ", stage);
  }

  if (!init_surfaces(windowed)) {
    log_value("app_active_flag - ", app_active_flag ? 1 : 0);
    log_value_bool("win_fs - ", win_fs);
    log_value_bool("enable_FS - ", enable_FS);
    log_value_unsigned("last_DRX_error - ", last_DRX_error);
    return restore_failed("restore_surface failed (3) on stage ", stage);
  }

  // handle_display_change keeps the old desktop mode in previous_mode, so a change from 16 to 32
  // bits raises the flag here. Equal depths leave it as it was, since toggle_full_screen and
  // maximise_switch may have raised it already.
  if (mode.scr_b != previous_mode.scr_b) dd_release = true;
  log_value_unsigned("get_BTPP - ", get_BTPP());
  log_value_bool("dd_release - ", dd_release);
  reload_procedures(get_BTPP());
  check_image_list();
  surfaces_ready = true;
  log_line("exit from restore_surfaces");
  log_separator('-', 26);
  return true;
}

// win_fs is false for full screen and true for a window. On failure it goes back to true with the
// window minimised, so that with enable_FS off the next activation comes here again.
void switch_to_full_screen(WindowHandle window) {
  win_fs = false;
  place_full_screen(window, true);
  if (!restore_surface(active_mode, window, false, true, 1)) {
    last_DRX_error = DRX_RESTORE_FAILED;
    drawing_enabled = false;
    app_active_flag = false;
    host::window.show_window(window, SW_MINIMIZE);
    win_fs = true;
  }
  // A success does not clear an earlier last_DRX_error, and drawing stays off while one is
  // recorded. Only the restoring branch of process_activate sets it to 0.
  if (last_DRX_error == 0) drawing_enabled = true;
}

// Unlike give_up_minimised, this leaves last_DRX_error alone, so it does not by itself block a
// later restore.
void minimize_window(WindowHandle window) {
  drawing_enabled = false;
  app_active_flag = false;
  host::window.show_window(window, SW_MINIMIZE);
  win_fs = true;
}

// Puts the desktop's mode back when `flag` is set. The window and the mode are not used, and a
// failure is only logged.
void restore_mode_aFS(WindowHandle, const ModeRecord&, bool flag) {
  if (!flag) return;
  const std::uint32_t result = host::display.restore_display_mode();
  log_value_result("restore_mode_aFS (1) --", result, DxForm::low16);
}

// Chooses between going full screen (no window possible on this desktop), staying minimised (an
// error is recorded) and a plain restore. Only a failed plain restore returns false and writes
// `error`, so the caller must initialise it. True can also mean that the window was minimised,
// which is why handle_activate tests app_active_flag again.
bool process_activate(WindowHandle window, std::uint32_t& error) {
  log_line("----------------- process_activate -------------");
  log_value_unsigned("last_DRX_error - ", last_DRX_error);
  if ((!enable_FS && win_fs) || last_DRX_error != 0) {
    if (!enable_FS && win_fs) {
      switch_to_full_screen(window);
    } else {
      minimize_window(window);
    }
  } else if (surfaces_ready) {
    if (!restore_surface(active_mode, window, win_fs, !win_fs, 3)) {
      log_line("process_activate->(restore_surface) failed");
      error = DRX_RESTORE_FAILED;
      return false;
    }
    check_image_list();
    last_DRX_error = 0;
  }
  log_value_unsigned("last_DRX_error - ", last_DRX_error);
  log_line("----------------- process_activate (end) -------------");
  return true;
}

// Decides whether the new desktop can still hold the game's window. For a game of 800 x 600 at 16
// bits, a desktop of 1024 x 768 at 16 bits is restored, the same size at 8 bits gives error 4, and
// 800 x 600 gives error 1. The handler turns error 1 into full screen and the others into a
// minimised window.
bool process_changemode(WindowHandle window, std::uint32_t& error) {
  error = 0;
  log_separator('-', 30);
  log_line("starting process_changemode...");
  log_modes(active_mode);
  log_value_bool("win_fs - ", win_fs);
  read_display_caps();
  if (active_mode.scr_x > back_mode.scr_x || active_mode.scr_y > back_mode.scr_y) {
    if (active_mode.scr_b < back_mode.scr_b) {
      log_line("change mode bad BTPP !!!");
      log_line("change mode exiting!!!");
      error = 4;
      // Remembers that this desktop cannot hold the window: process_activate then goes full
      // screen, and leaving full screen with Alt+Enter ends minimised. A later change to a deep
      // enough, larger desktop sets it again.
      enable_FS = false;
      drawing_enabled = false;
      return false;
    }
    // The desktop has become usable again, so the game returns to its window. win_fs must be set
    // first because restore_window picks the style from it.
    if (!enable_FS) {
      win_fs = true;
      restore_window(window);
      log_line("----------------------------------restore_window-------");
    }
    enable_FS = true;
    // No mode is set here, as the desktop has just changed its own.
    const bool ok = restore_surface(active_mode, window, win_fs, false, 2);
    if (!ok) error = DRX_RESTORE_FAILED;
    log_line("exiting process_changemode... ");
    log_separator('-', 30);
    return ok;
  }
  // Not larger than the game's screen: it cannot be shown in a window.
  log_line("toggle to fs");
  log_line("change mode exiting!!!");
  error = 1;
  win_fs = false;
  drawing_enabled = false;
  return false;
}

// Writes log lines and checkpoints only; no state changes.
void check_3dmenu_state() {
  log_line("starting check_3dmenu_state");
  log_checkpoint();
  log_line("exit from check_3dmenu_state");
  log_checkpoint();
}

// Drawing is off from the start and comes back only on the paths that enable it. The guard taken
// here is freed at the single exit.
void handle_activate(WindowHandle window, std::uint32_t wparam) {
  message_guard_free = false;
  drawing_enabled = false;
  log_text("MESSAGE -> WM_ACTIVATE - ");
  const std::uint16_t state = low_word(wparam);
  // The low word is the activation state, the high word is non-zero for a minimised window. So
  // 0x00000001 makes the game active, while 0x00010001 does not.
  app_active_flag = (state == WA_ACTIVE || state == WA_CLICKACTIVE) && high_word(wparam) == 0;
  log_value("app_active_flag - ", app_active_flag ? 1 : 0);

  if (app_active_flag && surfaces_ready) {
    std::uint32_t error = 0;
    if (process_activate(window, error)) {
      drawing_enabled = true;
    } else if (error == 1) {
      switch_to_full_screen(window);
    } else if (error == 4 || error == DRX_RESTORE_FAILED) {
      minimize_window(window);
    }
  }
  // Tested again because process_activate or the error handling may have minimised the window and
  // cleared app_active_flag. Input is taken back only if the game is still active.
  if (app_active_flag && surfaces_ready) {
    drawing_enabled = true;
    check_3dmenu_state();
    restart_mouse(win_fs, MOUSE_ACTIVATE);
    repaint(2);
    if (joystick_present) acquire_joysticks();
  } else if (surfaces_ready) {
    restart_mouse(win_fs, MOUSE_DEACTIVATE);
    if (joystick_present) unacquire_joysticks();
  }
  free_message_guard();
}

void handle_display_change(WindowHandle window, std::uint32_t wparam, std::int32_t lparam) {
  message_guard_free = false;
  log_line("WM_DISPLAYCHANGE");
  show_system_cursor(false);
  // Saved before active_mode is overwritten; restore_surface compares the two depths.
  previous_mode = active_mode;
  const std::uint32_t size = static_cast<std::uint32_t>(lparam);
  // The size is packed with the width in the low word: 0x03000400 is 1024 x 768. The depth comes
  // in wparam.
  active_mode = ModeRecord{low_word(size), high_word(size), wparam};

  std::uint32_t error = 0;
  if (!process_changemode(window, error)) {
    log_value_unsigned("process_changemode failed - ", error);
    if (error == 1) {
      switch_to_full_screen(window);
    } else if (error == 4 || error == DRX_RESTORE_FAILED) {
      minimize_window(window);
    }
  } else {
    // In a window the pixels have the desktop's depth, in full screen the game's.
    reload_procedures(win_fs ? active_mode.scr_b : back_mode.scr_b);
    // Drawing is enabled just for this repaint and then returns to its former value, so a mode
    // change does not switch on drawing that was off. A minimised window is not repainted.
    const bool was_drawing = drawing_enabled;
    check_3dmenu_state();
    drawing_enabled = true;
    if (!host::window.is_iconic(window)) RepaintHandler(1);
    restart_mouse(win_fs, MOUSE_MODE_CHANGE);
    drawing_enabled = was_drawing;
  }
  log_line("WM_DISPLSYCHANGE -> END");
  free_message_guard();
}

void toggle_full_screen(WindowHandle window) {
  message_guard_free = false;
  log_line("IDM_TOGGLEFULLSCREEN...");
  repaint_request = true;
  // A desktop of the game's own size always runs full screen.
  if (active_mode.scr_x == back_mode.scr_x && active_mode.scr_y == back_mode.scr_y) {
    free_message_guard();
    return;
  }
  // The window's place must be read before the style changes; place_window_back uses it on the way
  // back.
  if (win_fs) host::window.get_window_rect(window, app_win_rect);
  win_fs = !win_fs;
  if (win_fs) {
    // The desktop's mode comes back before the window is placed on it.
    restore_mode_aFS(window, active_mode, true);
    log_value("app_win_rect.left - ", app_win_rect.left);
    log_value("app_win_rect.top - ", app_win_rect.top);
    log_value("app_win_rectright - ", app_win_rect.right);
    log_value("app_win_rectbottom - ", app_win_rect.bottom);
    place_window_back(window);
  } else {
    place_full_screen(window, true);
  }
  // This desktop cannot hold the window, so the game waits minimised. With win_fs left true, the
  // next activation goes through switch_to_full_screen.
  if (!enable_FS && win_fs) {
    app_active_flag = false;
    drawing_enabled = false;
    restore_mode_aFS(window, active_mode, true);
    restart_mouse(win_fs, MOUSE_DEACTIVATE);
    host::window.show_window(window, SW_MINIMIZE);
    win_fs = true;
    free_message_guard();
    return;
  }
  // Window and full screen differ in depth here, for example a 16-bit game on a 32-bit desktop.
  if (active_mode.scr_b != back_mode.scr_b) dd_release = true;
  if (!restore_surface(active_mode, window, win_fs, !win_fs, 4)) {
    give_up_minimised(window);
    free_message_guard();
    return;
  }
  if (last_DRX_error == 0) drawing_enabled = true;
  restart_mouse(win_fs, MOUSE_MODE_CHANGE);
  check_3dmenu_state();
  refresh_back_lock();
  log_line("exiting from IDM_TOGGLEFULLSCREEN");
  log_checkpoint();
  free_message_guard();
}

// Goes to full screen whatever the current state, where toggle_full_screen flips it, and repaints
// at once instead of setting repaint_request.
void maximise_switch(WindowHandle window) {
  message_guard_free = false;
  win_fs = false;
  if (active_mode.scr_b != back_mode.scr_b) dd_release = true;
  place_full_screen(window, true);
  if (!restore_surface(active_mode, window, false, true, 4)) {
    give_up_minimised(window);
    free_message_guard();
    return;
  }
  if (last_DRX_error == 0) drawing_enabled = true;
  restart_mouse(false, MOUSE_MODE_CHANGE);
  check_3dmenu_state();
  repaint(2);
  free_message_guard();
}

}  // namespace dxsystem
