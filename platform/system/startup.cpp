// init_dxsystem, set_DRX_videomode and the steps it runs: the window, the accelerator table and
// DirectDraw, each logged as the support engineers read them.
#include "platform/system/startup.h"

#include <cstdlib>
#include <string>

#include "assets/files/io_error.h"
#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/dx_result.h"
#include "platform/host/host.h"
#include "platform/system/cpu_check.h"
#include "platform/system/dx_messages.h"
#include "platform/system/dx_state.h"
#include "platform/system/library_variant.h"
#include "platform/system/text_lines.h"
#include "platform/system/window_proc.h"

namespace dxsystem {

namespace {

bool game_variant() { return library_variant() == LibraryVariant::game; }

std::int32_t metric(int index) { return host::window.get_system_metrics(index); }

std::int32_t absolute(std::int32_t v) { return v < 0 ? -v : v; }

}  // namespace

// The search uses `name` as both class and title, so it finds a running copy only if `name`
// matches window_class_name(), which init_window_system uses for both. An empty name skips the
// search and is stored as the fallback text.
void init_dxsystem(std::string_view name) {
  if (!name.empty() && host::window.find_window(name, name)) {
    host::window.bring_to_front(name, name);
    std::exit(1);
  }
  open_boot_log();
  reset_dx_state();
  reset_text_lines();
  window_name = name.empty() ? std::string("ZR_STD NAME") : std::string(name);
  free_all_images();
  init_dirty_list();
}

// Runs the set-up in its needed order: the game's mode is recorded first, then the window is made,
// then DirectDraw, which needs app_window. A failure does not stop the later steps; it only turns
// the result false. The last parameter is not used.
bool set_DRX_videomode(std::uint32_t width, std::uint32_t height, std::uint32_t bits_pp, std::uint8_t windowed,
                       std::uint32_t) {
  log_separator('-', 52);
  log_line("starting set_DRX_videomode");
  bool result = true;
  back_mode = ModeRecord{width, height, bits_pp};
  screen_width = static_cast<std::uint16_t>(width);
  screen_height = static_cast<std::uint16_t>(height);
  host::display.set_screen_size(screen_width, screen_height);

  const std::int32_t w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
  std::int32_t x = 0, y = 0;
  if (windowed != 0) {
    // Centres the requested size on the desktop: 800 x 600 on 1280 x 1024 gives x = 240 and y =
    // 212. Full screen keeps 0, 0.
    const std::int32_t sw = metric(SM_CXSCREEN), sh = metric(SM_CYSCREEN);
    if (sw >= w && sh >= h) {
      x = (sw - w) / 2;
      y = (sh - h) / 2;
    } else {
      result = false;  // the window is still made; the caller ends the program
    }
  }
  init_window_system(windowed != 0, x, y);
  init_accelerator_tables();

  const bool drawn = directdraw_init(width, height, bits_pp, windowed != 0);
  if (!drawn) result = false;
  log_value_bool("directdraw_init from set_DRX_videomode return ", drawn);
  // From here on handle_activate may restore surfaces and restart the mouse; while the flag is
  // false it does neither.
  surfaces_ready = true;
  log_value_bool("exit from set_DRX_videomode with result code ", result);
  log_separator('-', 52);
  return result;
}

// Registers the class, creates the window and shows it. Failures go to fatal_internal_error with 1
// for the class and 2 for the window; directdraw_init uses 3.
void init_window_system(bool windowed, std::int32_t x, std::int32_t y) {
  log_separator('-', 52);
  log_line("starting init_window_system");
  const char* name = window_class_name();
  host::WindowClass window_class;
  window_class.name = name;
  window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  window_class.proc = window_proc;
  window_class.icon = "TSC";
  if (!host::window.register_class(window_class)) fatal_internal_error(1);

  if (game_variant()) {
    log_value("getsystemmetrics (SM_CXSIZEFRAME) - ", metric(SM_CXSIZEFRAME));
    log_value("getsystemmetrics (SM_CYSIZEFRAME) - ", metric(SM_CYSIZEFRAME));
    log_value("getsystemmetrics (SM_CYMENU) - ", metric(SM_CYMENU));
    log_value("getsystemmetrics (SM_CYMENUSIZE) - ", metric(SM_CYMENUSIZE));
  }
  // The outer size of an 800 x 600 client in the windowed style; these are the window's fixed
  // numbers, whatever mode was asked for.
  Rect r{0, 0, 800, 600};
  host::window.adjust_window_rect(r, WINDOWED_STYLE, false);
  log_value("left - ", r.left);
  log_value("top - ", r.top);
  log_value("right - ", r.right);
  log_value("bottom - ", r.bottom);
  // Adds the frame to the client size. If the adjusted rectangle is -4, -23, 804, 604, the width
  // is 4 + 804 = 808 and the height 23 + 604 = 627. The outer absolute value keeps the result from
  // falling below 800 or 600.
  const std::int32_t wx = absolute(absolute(r.left) + absolute(r.right) - 800) + 800;
  const std::int32_t wy = absolute(absolute(r.top) + absolute(r.bottom) - 600) + 600;
  if (game_variant()) {
    log_value("wx - ", wx);
    log_value("wy - ", wy);
  }

  app_window = host::window.create_window(name, name, windowed ? WINDOWED_STYLE : WS_POPUP, x, y, wx, wy);
  // win_fs is true in a window and false in full screen. directdraw_init may still clear it when
  // the desktop does not suit a window.
  win_fs = windowed;
  if (app_window == 0) fatal_internal_error(2);
  // Connected only once the window exists; done_dxsystem disconnects it before destroying the
  // window.
  assets::io_error_box_sink = show_io_error_box;

  host::window.show_window(app_window, SW_SHOWDEFAULT);
  host::window.update_window(app_window);
  host::window.set_focus(app_window);
  // Records the first app_win_rect, which place_window_back relies on. The call after it uses the
  // same place and size, so it only settles the window as not topmost.
  host::window.get_window_rect(app_window, app_win_rect);
  host::window.set_window_pos(app_window, HWND_NOTOPMOST, app_win_rect.left, app_win_rect.top, app_win_rect.width(),
                              app_win_rect.height(), SWP_SHOWWINDOW);
  log_line("exit from init_window_system");
}

// Holds a single entry, Alt+Enter, which pump_one_message offers each message to. A failure is
// reported but does not stop the start: acc_handle stays 0, and done_dxsystem then has no table to
// destroy.
void init_accelerator_tables() {
  log_separator('-', 52);
  log_line("starting init_accelerator_tables");
  const host::AcceleratorEntry toggle{FVIRTKEY | FNOINVERT | FALT, VK_RETURN, IDM_TOGGLEFULLSCREEN};
  acc_handle = host::window.create_accelerator_table(&toggle, 1);
  if (acc_handle == 0) show_dx_message(0, "Createacceleratortable failed");
  log_value("exit from init_accelerator_tables with acc_handle=", static_cast<std::int32_t>(acc_handle));
  log_separator('-', 52);
}

// Returns false as soon as a needed step fails, with that step's code in last_dx_result.
// `windowed` is a local copy that may turn false on the way; the caller learns of it only through
// win_fs.
bool directdraw_init(std::uint32_t width, std::uint32_t height, std::uint32_t bits_pp, bool windowed) {
  check_mmx();
  log_separator('-', 52);
  log_line("***           starting directdraw_init           ***");
  log_separator('-', 52);

  std::uint32_t result = host::window.directdraw_create();
  last_dx_result = result;
  if (result != host::DD_OK) fatal_internal_error(3);
  result = host::window.directdraw_query_interface();
  last_dx_result = result;
  if (result != host::DD_OK) {
    host::window.show_window(app_window, SW_MINIMIZE);
    show_dx_message(result, "DirectX 7.0 required to play Tumblix!");
    return false;
  }
  log_value("queryinterface - ", 0);
  log_value_unsigned("release - ", host::window.directdraw_release() & 0xFFFF);
  log_checkpoint();

  read_display_caps();
  // These lines log the masked bit itself, not 0 or 1: a set $200 bit appears as 512.
  log_value_unsigned("driver_caps.dwCKeyCaps and $200  - ", driver_caps.ckey_caps & 0x200);
  log_value_unsigned("driver_caps.dwCKeyCaps and $400  - ", driver_caps.ckey_caps & 0x400);
  log_value_unsigned("driver_caps.dwCKeyCaps and $2000 - ", driver_caps.ckey_caps & 0x2000);
  log_value_unsigned("driver_caps.dwCaps and $1- ", driver_caps.caps & 0x1);
  log_value_unsigned("soft_caps.dwCKeyCaps and $200  - ", soft_caps.ckey_caps & 0x200);
  log_value_unsigned("soft_caps.dwCKeyCaps and $400  - ", soft_caps.ckey_caps & 0x400);
  log_value_unsigned("soft_caps.dwCKeyCaps and $2000 - ", soft_caps.ckey_caps & 0x2000);
  log_checkpoint();

  ModeRecord desktop;
  host::PixelFormat format;
  // The desktop's mode has to be read before set_display_mode changes it; it also decides whether
  // a window is possible.
  result = host::display.get_display_mode(desktop, format);
  last_dx_result = result;
  log_value_result("getdisplaymode - ", result, DxForm::full);
  if (result != host::DD_OK) return false;
  display_mode_desc = desktop;
  display_format_desc = format;

  // A desktop too shallow for the game, or exactly the game's size, can only show it full screen.
  if ((windowed && desktop.scr_b < bits_pp) || (desktop.scr_x == width && desktop.scr_y == height)) {
    // win_fs is cleared before restore_window, which then gives the window its popup style. The
    // local flag steers the cooperative level, the display mode and the surfaces below.
    win_fs = false;
    windowed = false;
    restore_window(app_window);
  }

  if (game_variant()) {
    // The result of this reset is only logged; it neither ends the set-up nor reaches
    // last_dx_result.
    result = host::window.set_cooperative_level(app_window, DDSCL_NORMAL);
    log_value_result("setcooperativelevel (r) - ", result, DxForm::low16);
  }
  result = host::window.set_cooperative_level(app_window, windowed ? DDSCL_NORMAL : DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  last_dx_result = result;
  log_value_result("setcooperativelevel - ", result, DxForm::low16);
  // A window handle that is already set counts as success.
  if (result != host::DD_OK && result != host::DDERR_HWNDALREADYSET) return false;

  // active_mode keeps the desktop's mode even when the game runs full screen; the game's own is in
  // back_mode. Both records start equal, so the first depth comparison in restore_surface finds no
  // change.
  active_mode = desktop;
  previous_mode = desktop;

  if (!windowed) {
    result = host::display.set_display_mode(ModeRecord{width, height, bits_pp});
    last_dx_result = result;
    log_value_result("setdisplaymode -- ", result, DxForm::low16);
    if (result != host::DD_OK) return false;
  }

  // The procedures are chosen after the surfaces, from get_BTPP(), as in restore_surface. This
  // happens even if the surfaces failed, and `ok` carries that failure to the caller.
  const bool ok = init_surfaces(windowed);
  reload_procedures(get_BTPP());
  log_line("exit from directdraw_init");
  log_separator('-', 52);
  log_checkpoint();
  return ok;
}

// Needs a valid app_win_rect, read by init_window_system and again by toggle_full_screen whenever
// it leaves the window.
void place_window_back(WindowHandle window) {
  host::window.set_window_style(window, WINDOWED_STYLE);
  host::window.show_window(window, SW_SHOW);
  host::window.set_window_pos(window, HWND_NOTOPMOST, app_win_rect.left, app_win_rect.top, app_win_rect.width(),
                              app_win_rect.height(), SWP_SHOWWINDOW);
  host::window.show_window(window, SW_SHOW);
}

// The size is the screen's at the moment of the call. The mode-change handlers call this before
// restore_surface sets the game's mode, so it is the desktop's size that is covered then.
void place_full_screen(WindowHandle window, bool topmost) {
  host::window.set_window_style(window, WS_POPUP);
  host::window.set_window_pos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0,
                              host::window.get_system_metrics(SM_CXSCREEN),
                              host::window.get_system_metrics(SM_CYSCREEN), SWP_SHOWWINDOW);
}

// Callers set win_fs to the state they want before calling. primary_rect is only logged; the place
// comes from app_win_rect.
void restore_window(WindowHandle window) {
  if (!win_fs) {
    place_full_screen(window, false);
    return;
  }
  log_value("primary_rect - ", primary_rect.left);
  log_value("primary_rect - ", primary_rect.top);
  log_value("primary_rect - ", primary_rect.right);
  log_value("primary_rect - ", primary_rect.bottom);
  // Back where the window was at its own outer size, so that the client area is 800 x 600 again.
  place_window_back(window);
}

}  // namespace dxsystem
