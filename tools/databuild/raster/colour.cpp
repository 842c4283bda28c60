// Colour conversions, with the ordered dither that keeps 16-bit gradients free of bands.
#include "tools/databuild/raster/colour.h"

namespace databuild {

// Colours arrive as floats and leave as RGB565 words, either rounded to the nearest level or
// dithered by position. Both routes end in pack, so neither can produce the transparent 0.
// from_rgb565 goes back by dividing each field by its maximum.
Rgb hsv(float h, float s, float v) {
  h = h - std::floor(h);
  const float f = h * 6.0f;
  // A tiny negative hue can round up to exactly 1 after wrapping, giving sector 6; the remainder
  // brings it back to 0.
  const int sector = static_cast<int>(f) % 6;
  const float p = v * (1 - s), q = v * (1 - s * (f - std::floor(f))), t = v * (1 - s * (1 - (f - std::floor(f))));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

namespace {

constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

std::uint16_t pack(int r, int g, int b) {
  const auto v = static_cast<std::uint16_t>((std::clamp(r, 0, 31) << 11) | (std::clamp(g, 0, 63) << 5) |
                                            std::clamp(b, 0, 31));
  // Black would otherwise pack to the key and become a hole in the picture.
  return v == 0 ? NEAR_BLACK : v;
}

}  // namespace

std::uint16_t to_rgb565(Rgb c) {
  return pack(static_cast<int>(std::lround(clamp01(c.r) * 31)), static_cast<int>(std::lround(clamp01(c.g) * 63)),
              static_cast<int>(std::lround(clamp01(c.b) * 31)));
}

std::uint16_t to_rgb565_dithered(Rgb c, int x, int y) {
  // A threshold strictly inside (0, 1): a colour that is exactly representable stays exact.
  const float t = (static_cast<float>(BAYER[y & 3][x & 3]) + 0.5f) / 16.0f;
  // Red 0.5 scales to 15.5, so the eight cells with thresholds above one half give 16 and the
  // other eight 15.
  return pack(static_cast<int>(std::floor(clamp01(c.r) * 31 + t)),
              static_cast<int>(std::floor(clamp01(c.g) * 63 + t)),
              static_cast<int>(std::floor(clamp01(c.b) * 31 + t)));
}

Rgb from_rgb565(std::uint16_t v) {
  return {static_cast<float>(v >> 11) / 31.0f, static_cast<float>((v >> 5) & 63) / 63.0f,
          static_cast<float>(v & 31) / 31.0f};
}

}  // namespace databuild
