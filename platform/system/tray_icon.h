// The tray icon that the game hides into with F9, and the main loop's hiding step. On desktops
// without a tray the host keeps the hidden window minimised on the task bar, and restoring it
// takes the same tray-click path.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host/host.h"

namespace dxsystem {

class TTRAYICON {
 public:
  // Create: fills the notification record; the icon is not shown yet.
  TTRAYICON(WindowHandle window, host::IconHandle icon, std::string_view tip);
  // A visible icon is taken away and added again for the new window.
  void set_window(WindowHandle window);
  void show(bool show);
  bool visible() const { return visible_; }
  const host::NotifyIconRecord& record() const { return data_; }

 private:
  host::NotifyIconRecord data_;
  bool visible_ = false;
};

// The icon the main loop made when it last hid the window.
extern std::optional<TTRAYICON> tray_icon;

// The main loop's step when hide_to_tray is set: the "TUMBLIX" icon with the tip "Tumblix" shown
// in the tray, hide_to_tray cleared, the window hidden.
void hide_window_to_tray();
// WM_USER + 1 with a button press on the icon: the icon goes, the window comes back active and
// with the focus (the activation then restores the game).
void tray_click(WindowHandle window);

}  // namespace dxsystem
