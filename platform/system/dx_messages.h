// The layer's message boxes: a DirectX number with its message, and the fatal internal errors.
#pragma once

#include <cstdint>
#include <string_view>

namespace dxsystem {

// Caption `message`, text the decimal number, question-mark icon, OK; the program goes on.
void show_dx_message(std::uint32_t number, std::string_view message);
// Clears running, shows the error's text (1: class registration, 2: window creation, 3: DirectDraw
// creation) under the caption "internal error" and ends the process with exit code 1.
[[noreturn]] void fatal_internal_error(int n);
// The run-time input/output error's message box, once the window exists.
void show_io_error_box(std::string_view message);

}  // namespace dxsystem
