// Pictures of what the game shows: the back buffer and the screen (the window's client area, or
// the whole mode in full screen), in memory and as PNG files.
#pragma once

#include <filesystem>

#include "platform/host/png_capture.h"

namespace dxsystem {

host::RgbImage back_buffer_picture();
host::RgbImage screen_picture();
void capture_back_buffer(const std::filesystem::path& path);
void capture_screen(const std::filesystem::path& path);

}  // namespace dxsystem
