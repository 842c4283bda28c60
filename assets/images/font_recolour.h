// Recolouring of the game font: the six coloured fonts are one grey container blended, pixel by
// pixel and channel by channel, between a bright and a dark colour of the skin. Transparent pixels
// stay transparent, and the glyph of "<" (frame 28) is a small picture that keeps its own colours.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace assets {

inline constexpr std::size_t FONT_KEEP_FRAME = 28;  // the glyph of "<"

// One pixel blended between bright `a` and dark `b`: a full channel of the source takes almost
// the bright colour, a zero channel the dark one.
constexpr std::uint16_t RecolourPixel(std::uint16_t p, std::uint16_t a, std::uint16_t b) {
  if (p == 0) return 0;
  const unsigned r = p >> 11, g = (p >> 5) & 0x3F, bl = p & 0x1F;
  const unsigned ar = a >> 11, ag = (a >> 5) & 0x3F, ab = a & 0x1F;
  const unsigned br = b >> 11, bg = (b >> 5) & 0x3F, bb = b & 0x1F;
  const unsigned nr = (ar * r + br * (32 - r)) / 32;
  const unsigned ng = (ag * g + bg * (64 - g)) / 64;
  const unsigned nb = (ab * bl + bb * (32 - bl)) / 32;
  return static_cast<std::uint16_t>(nr << 11 | ng << 5 | nb);
}

// A recoloured copy of a checked container block (same size, same header).
std::vector<std::uint8_t> RecolourFont(std::span<const std::uint8_t> block, std::uint16_t bright,
                                       std::uint16_t dark);

}  // namespace assets
