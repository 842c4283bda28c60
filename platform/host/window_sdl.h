// The SDL host's window: the SDL window the display half draws into.
#pragma once

#include "platform/host/host.h"

namespace dxsystem::host {

WindowTable sdl_window_table();

}  // namespace dxsystem::host
