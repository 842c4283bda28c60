// Deterministic texture noise: integer hashing only, so every machine and every build paints the
// same grain.
#pragma once

#include <cstdint>

namespace databuild {

std::uint32_t hash32(std::uint32_t x);
// A value in [0, 1) for an integer lattice point and a seed.
float hash01(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1) with lattice spacing 1; `period` > 0 wraps the lattice so the
// texture tiles every `period` units.
float value_noise(float x, float y, std::uint32_t seed, int period = 0);
// Several octaves of value noise, each half the size and weight of the previous.
float fractal_noise(float x, float y, std::uint32_t seed, int octaves, int period = 0);

// The builder's random sequence (splitmix64), for the few places that scatter things.
struct Random {
  std::uint64_t state;
  explicit Random(std::uint64_t seed) : state(seed) {}
  std::uint32_t next();
  float uniform();  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
};

}  // namespace databuild
