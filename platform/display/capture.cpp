// Captures read the surfaces' memory directly, whatever the host.
#include "platform/display/capture.h"

#include "platform/display/surfaces.h"

namespace dxsystem {

// Reads the whole back buffer or primary surface through surface_to_rgb, giving an empty picture
// while that surface does not exist; the two capture calls hand the same pictures on to write_png.
host::RgbImage back_buffer_picture() {
  if (back_buffer == nullptr) return {};
  return host::surface_to_rgb(*back_buffer, back_buffer->bounds());
}

host::RgbImage screen_picture() {
  if (primary_surface == nullptr) return {};
  return host::surface_to_rgb(*primary_surface, primary_surface->bounds());
}

void capture_back_buffer(const std::filesystem::path& path) { host::write_png(path, back_buffer_picture()); }
void capture_screen(const std::filesystem::path& path) { host::write_png(path, screen_picture()); }

}  // namespace dxsystem
