// done_dxsystem: the display back, every surface and image released, the window and its class
// gone, the boot log closed — in that order, under the guard so no message starts a mode change.
#include <cstdint>

#include "assets/files/io_error.h"
#include "platform/bootlog/boot_log.h"
#include "platform/display/display.h"
#include "platform/host/host.h"
#include "platform/input/mouse.h"
#include "platform/system/dx_state.h"
#include "platform/system/library_variant.h"
#include "platform/system/startup.h"
#include "platform/system/window_proc.h"

namespace dxsystem {

void done_dxsystem() {
  message_guard_free = false;
  if (!win_fs) host::display.restore_display_mode();
  const std::uint32_t result = host::window.set_cooperative_level(app_window, DDSCL_NORMAL);
  log_value_result("SCR - ", result, DxForm::low16);
  log_checkpoint();

  free_all_images();

  host::window.set_window_proc(app_window, null_window_proc);
  if (!win_fs) host::display.restore_display_mode();
  system_cursor_count = host::window.show_cursor(true);

  release_mouse();
  release_surfaces();
  host::window.directdraw_release();
  free_dirty_list();

  assets::io_error_box_sink = nullptr;
  log_value_bool("DW - ", host::window.destroy_window(app_window));
  log_value_bool("UC - ", host::window.unregister_class(window_class_name()));
  if (acc_handle != 0) host::window.destroy_accelerator_table(acc_handle);
  app_window = 0;
  acc_handle = 0;
  close_boot_log();
}

}  // namespace dxsystem
