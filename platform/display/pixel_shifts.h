// The screen format and the conversion of the game's RGB565 image pixels into it. The format is
// read from the primary surface whenever surfaces are made; every image sheet is converted once,
// when it is created, so drawing never converts.
#pragma once

#include <cstdint>

#include "platform/host/pixel_format.h"

namespace dxsystem {

// One colour of the screen format: the mask's position and width, and where the RGB565 bits of
// that colour are taken from and put to.
struct ChannelShift {
  std::uint32_t shift = 0;      // zero bits below the mask
  std::uint32_t bits = 0;       // lowest to highest set bit of the mask
  std::uint32_t max = 0;        // mask shifted down by shift
  std::uint32_t src_shift = 0;  // right shift of the RGB565 field
  std::uint32_t dst_shift = 0;  // left shift into the screen pixel
};

struct PixelShifts {
  ChannelShift red, green, blue;
};

PixelShifts compute_pixel_shifts(const host::PixelFormat& format);

inline std::uint32_t convert_pixel(std::uint16_t p, const PixelShifts& s) {
  return ((((p & 0xF800u) >> s.red.src_shift) & s.red.max) << s.red.dst_shift) |
         ((((p & 0x07E0u) >> s.green.src_shift) & s.green.max) << s.green.dst_shift) |
         ((((p & 0x001Fu) >> s.blue.src_shift) & s.blue.max) << s.blue.dst_shift);
}

// The screen format read from the primary surface, and its conversion parameters.
extern host::PixelFormat screen_format;
extern PixelShifts pixel_shifts;

// Recomputes pixel_shifts from screen_format.
void compute_pixel_shifts();

}  // namespace dxsystem
