// Pixel formats of screens and surfaces as DirectDraw describes them: bits per pixel and the red,
// green and blue masks. A 5-5-5 screen reports 16 bits per pixel like a 5-6-5 one; only its masks
// tell them apart.
#pragma once

#include <cstdint>

namespace dxsystem::host {

struct PixelFormat {
  std::uint32_t bits_pp = 0;
  std::uint32_t mask_r = 0;
  std::uint32_t mask_g = 0;
  std::uint32_t mask_b = 0;
  std::uint32_t bytes_pp() const { return (bits_pp + 7) / 8; }
  friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

inline constexpr PixelFormat FORMAT_555{16, 0x7C00, 0x03E0, 0x001F};
inline constexpr PixelFormat FORMAT_565{16, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelFormat FORMAT_888_24{24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr PixelFormat FORMAT_888_32{32, 0xFF0000, 0x00FF00, 0x0000FF};

// The desktop format for a colour depth as the hosts offer them: 15 is the 5-5-5 screen, 16 the
// 5-6-5 one, 24 and 32 the 8-8-8 ones; any other depth gives a format of that many bits with no
// colour masks (a palette screen the drawing code refuses).
inline PixelFormat format_for_depth(std::uint32_t depth) {
  switch (depth) {
    case 15: return FORMAT_555;
    case 16: return FORMAT_565;
    case 24: return FORMAT_888_24;
    case 32: return FORMAT_888_32;
    default: return PixelFormat{depth, 0, 0, 0};
  }
}

}  // namespace dxsystem::host
