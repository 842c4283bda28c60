// The headless host's window: a virtual window on the virtual desktop.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace dxsystem::host {

WindowTable headless_window_table();

namespace headless {
// Where the client area's top-left corner sits on the desktop (0, 0 until moved).
void set_client_origin(std::int32_t x, std::int32_t y);
}  // namespace headless

}  // namespace dxsystem::host
