// Colours of the data builder: linear-free, plain sRGB floats in 0..1, and their conversion to the
// containers' RGB565 words. Everything the builder paints is described in these terms.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace databuild {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// Premultiplied colour with coverage: the canvases store these so supersampled averages and
// compositing stay exact.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgb hex(std::uint32_t rrggbb) {
  return {static_cast<float>((rrggbb >> 16) & 255) / 255.0f, static_cast<float>((rrggbb >> 8) & 255) / 255.0f,
          static_cast<float>(rrggbb & 255) / 255.0f};
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

inline Rgb mix(Rgb a, Rgb b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
inline Rgb scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb clamp(Rgb c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b)}; }
inline float luminance(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Hue in turns (0..1), saturation and value in 0..1.
Rgb hsv(float h, float s, float v);

inline Rgba opaque(Rgb c, float a = 1.0f) { return {c.r * a, c.g * a, c.b * a, a}; }
inline Rgba over(Rgba top, Rgba below) {
  const float k = 1.0f - top.a;
  return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}
inline Rgb unpremultiply(Rgba c) {
  if (c.a <= 0.0f) return {};
  return {c.r / c.a, c.g / c.a, c.b / c.a};
}

// RGB565 words. 0 is the transparent key of every container, so a picture's darkest pixels use
// NEAR_BLACK instead.
inline constexpr std::uint16_t NEAR_BLACK = 0x0821;
std::uint16_t to_rgb565(Rgb c);                       // nearest
std::uint16_t to_rgb565_dithered(Rgb c, int x, int y);  // ordered 4 x 4 dither at screen position x, y
Rgb from_rgb565(std::uint16_t v);

}  // namespace databuild
