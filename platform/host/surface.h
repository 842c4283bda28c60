// Surfaces of the host layer: what stands in for DirectDraw's primary and off-screen surfaces.
// Every surface is plain memory in its pixel format; the primary surface is the host's screen
// (the desktop, or the display mode set for full screen) and tells the host which parts changed.
// "Video memory" only says which surfaces a device reset loses, as it would on a graphics card.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/host_types.h"
#include "platform/host/pixel_format.h"

namespace dxsystem::host {

enum class MemoryKind : std::uint8_t { video, system };

struct SurfaceRequest {
  bool primary = false;                      // the screen: size and format of the display mode
  std::int32_t width = 0;                    // off-screen surfaces only
  std::int32_t height = 0;
  MemoryKind memory = MemoryKind::system;
  PixelFormat format;                        // off-screen surfaces: the screen's format
};

struct Surface {
  std::int32_t width = 0;
  std::int32_t height = 0;
  PixelFormat format;
  std::uint32_t pitch = 0;                   // bytes per row
  MemoryKind memory = MemoryKind::system;
  bool primary = false;
  bool lost = false;
  bool has_color_key = false;                // source colour key (low = high)
  std::uint32_t color_key = 0;
  bool clipper = false;                      // primary only: blits stay inside the window
  std::int32_t mode_width = 0;               // primary only: the display mode's size, which is
  std::int32_t mode_height = 0;              // what the screen reports as its own
  std::vector<std::uint8_t> pixels;

  std::uint8_t* row(std::int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * pitch; }
  const std::uint8_t* row(std::int32_t y) const {
    return pixels.data() + static_cast<std::size_t>(y) * pitch;
  }
  Rect bounds() const { return Rect{0, 0, width, height}; }
};

// The registry of live surfaces, shared by both hosts: allocation, release and loss.
Surface* allocate_surface(std::int32_t width, std::int32_t height, const PixelFormat& format,
                          MemoryKind memory, bool primary);
void free_surface(Surface* surface);
std::size_t live_surface_count();

enum class LossScope : std::uint8_t { all, video_memory };
// Marks surfaces lost, as a display-mode change (all) or a device reset (video memory) does.
void lose_surfaces(LossScope scope);

// Binds the primary surface to the window: from then on its memory is the window's client area
// (client_width x client_height) and blits onto it stay inside it. Without a clipper the primary
// is the whole display mode, as in full screen.
void attach_clipper(Surface* primary, std::int32_t client_width, std::int32_t client_height);

// Lock: the pixel address and pitch, or DDERR_SURFACELOST.
std::uint32_t lock_surface(Surface* surface, std::uint8_t** address, std::uint32_t* pitch);
// Restore: a lost surface gets its memory back; its content is undefined until redrawn.
std::uint32_t restore_surface_memory(Surface* surface);

}  // namespace dxsystem::host
