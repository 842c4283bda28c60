// TTRAYICON's three operations on the shell's notification icon, the hiding step and the click
// that brings the window back.
#include "platform/system/tray_icon.h"

#include <algorithm>

#include "platform/system/dx_state.h"

namespace dxsystem {

// Swaps the window for a tray icon and back, using one notification record and a flag for whether
// the shell shows it. hide_window_to_tray builds and adds the icon before it hides the window;
// tray_click removes the icon, then shows, activates and focuses the window.
std::optional<TTRAYICON> tray_icon;

TTRAYICON::TTRAYICON(WindowHandle window, host::IconHandle icon, std::string_view tip) {
  data_.size = 88;
  data_.window = window;
  data_.id = 0;
  data_.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.callback_message = WM_TRAYICON;
  data_.icon = icon;
  // One byte is kept for the terminator, so a longer tip is cut to the field's size less one.
  const std::size_t n = std::min<std::size_t>(tip.size(), data_.tip.size() - 1);
  std::copy_n(tip.begin(), n, data_.tip.begin());
  data_.tip[n] = '\0';
}

void TTRAYICON::set_window(WindowHandle window) {
  if (!visible_) {
    data_.window = window;
    return;
  }
  // The shell finds an icon by its window and id, so the delete must go out while the record still
  // holds the old window.
  host::window.shell_notify_icon(NIM_DELETE, data_);
  data_.window = window;
  host::window.shell_notify_icon(NIM_ADD, data_);
}

void TTRAYICON::show(bool show) {
  if (show == visible_) return;
  if (show) {
    // The flag follows the shell's answer: after a failed add it stays false, and a later
    // show(true) tries again.
    visible_ = host::window.shell_notify_icon(NIM_ADD, data_);
  } else {
    visible_ = !host::window.shell_notify_icon(NIM_DELETE, data_);
  }
}

void hide_window_to_tray() {
  const host::IconHandle icon = host::window.load_icon("tumblix");
  tray_icon.emplace(app_window, icon, "Tumblix");
  tray_icon->set_window(app_window);
  tray_icon->show(true);
  hide_to_tray = false;
  host::window.show_window(app_window, SW_HIDE);
}

void tray_click(WindowHandle window) {
  if (tray_icon) tray_icon->show(false);
  host::window.show_window(window, SW_SHOW);
  host::window.set_active_window(window);
  host::window.set_focus(window);
  if (tray_icon) host::window.destroy_icon(tray_icon->record().icon);
}

}  // namespace dxsystem
