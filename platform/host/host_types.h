// The records the host layer and the platform layer exchange: display modes, rectangles as
// Windows keeps them, and the display's capabilities. They belong to the host, so that it needs
// nothing from the layer above it; the platform layer names them as its own (dx_state.h).
#pragma once

#include <cstdint>

namespace dxsystem::host {

// A display mode: width, height, bits per pixel.
struct ModeRecord {
  std::uint32_t scr_x = 0;
  std::uint32_t scr_y = 0;
  std::uint32_t scr_b = 0;
  friend bool operator==(const ModeRecord&, const ModeRecord&) = default;
};

// A rectangle, right and bottom exclusive, as Windows keeps them.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The capability records of the driver and of the emulation layer, as far as the layer reads them.
struct DisplayCaps {
  std::uint32_t caps = 0;               // general capabilities (bit 1: hardware blitter)
  std::uint32_t ckey_caps = 0;          // colour-key capabilities (0x200: source-key blits)
  std::uint32_t free_video_memory = 0;  // bytes
};
inline constexpr std::uint32_t DDCKEYCAPS_SRCBLT = 0x200;

}  // namespace dxsystem::host
