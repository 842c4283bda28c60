// The pass of the main loop, shared by the game and the editor.
#include "platform/system/main_loop.h"

#include "platform/host/host.h"
#include "platform/system/dx_state.h"
#include "platform/system/message_pump.h"
#include "platform/system/tray_icon.h"

namespace dxsystem {

void main_loop_pass(const MainLoopVariant& variant) {
  if (variant.sleeps_while_inactive && (!app_active_flag || hide_to_tray)) host::window.sleep(10);
  if (pump_one_message()) return;
  if (!app_active_flag) return;
  FrameHandler();
  if (hide_to_tray) hide_window_to_tray();
}

void run_main_loop(const MainLoopVariant& variant) {
  while (running) main_loop_pass(variant);
}

}  // namespace dxsystem
