// The layer's message boxes, shown by the host with no owner window.
#include "platform/system/dx_messages.h"

#include <cstdlib>
#include <string>

#include "platform/host/host.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// Passes the layer's messages to the host's message box: a number with its caption, a fatal error
// that ends the process, and an input/output error.
void show_dx_message(std::uint32_t number, std::string_view message) {
  host::window.message_box(std::to_string(number), message, MB_OK | MB_ICONQUESTION);
}

void fatal_internal_error(int n) {
  running = false;
  static const char* const texts[] = {"Register window class failed", "Window create failed", "Directdrawcreate failed"};
  // For example, 2 picks texts[1]; a number outside 1 to 3 gives an empty text instead of an
  // out-of-range read.
  const char* text = n >= 1 && n <= 3 ? texts[n - 1] : "";
  host::window.message_box(text, "internal error", MB_OK | MB_ICONSTOP);
  std::exit(1);
}

void show_io_error_box(std::string_view message) { host::window.message_box(message, "Tumblix", MB_OK | MB_ICONSTOP); }

}  // namespace dxsystem
