// One message at a time, and only the game window's.
#include "platform/system/message_pump.h"

#include "platform/host/host.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

bool message_waiting() {
  Msg m;
  return app_window != 0 && host::window.peek_message(m, app_window);
}

bool pump_one_message() {
  Msg m;
  if (!message_waiting()) return false;
  if (!host::window.get_message(m, app_window)) return false;
  if (!host::window.translate_accelerator(app_window, acc_handle, m)) {
    host::window.translate_message(m);
    host::window.dispatch_message(m);
  }
  return true;
}

}  // namespace dxsystem
