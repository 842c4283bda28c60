// Reading back the PNG files our captures write (8-bit RGB, no interlace, every row unfiltered),
// so tests compare pictures pixel for pixel. Anything else is refused with std::runtime_error.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testing_support {

struct PngImage {
  std::uint32_t width = 0, height = 0;
  std::uint8_t depth = 0, colour = 0;  // IHDR's bit depth and colour type
  std::vector<std::uint8_t> rgb;       // row by row, 3 bytes a pixel
};

PngImage DecodePng(std::span<const std::uint8_t> file);

}  // namespace testing_support
