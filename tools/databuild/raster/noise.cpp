// Hash noise.
#include "tools/databuild/raster/noise.h"

#include <cmath>

namespace databuild {

// Noise is built in layers: hash32 scrambles bits, hash01 turns a lattice point into a fraction,
// value_noise blends four such points, and fractal_noise sums octaves of that. Random is separate
// and carries its own state, so its results depend on the order of calls.
std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

float hash01(int x, int y, std::uint32_t seed) {
  const std::uint32_t h =
      hash32(static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ hash32(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77u));
  // The 24 bits kept fit a float exactly, so the result can't round up to 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float value_noise(float x, float y, std::uint32_t seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = x0 + 1, y1 = y0 + 1;
  if (period > 0) {
    // The remainder of a negative number is negative in C++: with period 4, -1 stays -1, then
    // becomes 3.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    x0 = wrap(x0), x1 = wrap(x1), y0 = wrap(y0), y1 = wrap(y1);
  }
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed), c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractal_noise(float x, float y, std::uint32_t seed, int octaves, int period) {
  float sum = 0, weight = 0, amp = 1, freq = 1;
  for (int o = 0; o < octaves; ++o) {
    // The period grows with the frequency, so each octave still repeats over the same distance in
    // x and y.
    sum += amp * value_noise(x * freq, y * freq, seed + static_cast<std::uint32_t>(o) * 101u,
                             period > 0 ? period * static_cast<int>(freq) : 0);
    weight += amp;
    amp *= 0.5f;
    freq *= 2;
  }
  // Three octaves weigh 1.75 in total; octaves must be at least 1, or this divides zero by zero.
  return sum / weight;
}

std::uint32_t Random::next() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }

}  // namespace databuild
