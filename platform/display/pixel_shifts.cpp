// Conversion parameters: the 5 or 6 significant bits of each RGB565 field go to the top of the
// screen's field; a narrower screen field keeps the top bits of the source.
#include "platform/display/pixel_shifts.h"

#include <bit>

namespace dxsystem {

host::PixelFormat screen_format;
PixelShifts pixel_shifts;

namespace {

ChannelShift describe(std::uint32_t mask) {
  ChannelShift c;
  if (mask == 0) return c;
  c.shift = static_cast<std::uint32_t>(std::countr_zero(mask));
  c.bits = 32u - static_cast<std::uint32_t>(std::countl_zero(mask)) - c.shift;
  c.max = mask >> c.shift;
  c.dst_shift = c.shift;
  return c;
}

}  // namespace

PixelShifts compute_pixel_shifts(const host::PixelFormat& format) {
  PixelShifts s{describe(format.mask_r), describe(format.mask_g), describe(format.mask_b)};
  s.red.src_shift = 11;
  if (s.red.bits < 6) s.red.src_shift = 16 - s.red.bits;
  else s.red.dst_shift = s.red.shift + (s.red.bits - 5);
  s.green.src_shift = 5;
  if (s.green.bits < 7) s.green.src_shift = 11 - s.green.bits;
  else s.green.dst_shift = s.green.shift + (s.green.bits - 6);
  s.blue.src_shift = 0;
  if (s.blue.bits < 6) s.blue.src_shift = 5 - s.blue.bits;
  else s.blue.dst_shift = s.blue.shift + (s.blue.bits - 5);
  return s;
}

void compute_pixel_shifts() { pixel_shifts = compute_pixel_shifts(screen_format); }

}  // namespace dxsystem
