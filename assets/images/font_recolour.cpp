// Font recolouring (see font_recolour.h).
#include "assets/images/font_recolour.h"

#include "assets/images/container.h"

namespace assets {

// Copies a container block while blending its pixels between two colours, except in the kept
// frame. The block is checked first, so the unchecked pixel reads stay in range.
std::vector<std::uint8_t> RecolourFont(std::span<const std::uint8_t> block, std::uint16_t bright,
                                       std::uint16_t dark) {
  const ContainerHeader h = CheckContainer(block, "font");
  std::vector<std::uint8_t> out(block.size(), 0);
  for (std::size_t i = 0; i < CONTAINER_HEADER_SIZE; ++i) out[i] = block[i];
  const std::size_t per_frame = h.frame_pixels();
  for (std::size_t f = 0; f < h.frame_count; ++f)
    for (std::size_t k = 0; k < per_frame; ++k) {
      const std::size_t i = f * per_frame + k;
      const std::uint16_t p = ContainerPixel(block, i);
      // Full channels fall just short of bright: 0xFFFF with bright 0xFFFF and dark 0 gives 30, 62
      // and 30, that is 0xF7DE.
      const std::uint16_t q = f == FONT_KEEP_FRAME ? p : RecolourPixel(p, bright, dark);
      out[CONTAINER_HEADER_SIZE + 2 * i] = static_cast<std::uint8_t>(q & 0xFF);
      out[CONTAINER_HEADER_SIZE + 2 * i + 1] = static_cast<std::uint8_t>(q >> 8);
    }
  return out;
}

}  // namespace assets
