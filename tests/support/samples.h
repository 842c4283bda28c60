// Realistic sample data for tests and benchmarks, built in memory and deterministic: a
// configuration record with three players and scattered scores, a level pack, an 800 x 600
// picture container and the small pictures of a game frame. They follow the files' layouts, so the codec sees what the game feeds it.
#pragma once

#include <cstdint>
#include <vector>

namespace samples {

inline constexpr std::size_t CONFIG_RECORD_SIZE = 66574;
inline constexpr std::size_t PACK_RECORD_SIZE = 27428;

std::vector<std::uint8_t> configuration_record();
std::vector<std::uint8_t> level_pack();
std::vector<std::uint8_t> background_container();  // 800 x 600, one frame: 960006 bytes
// Pictures of one frame a game frame draws: a 40 x 40 block (bevelled, with transparent rounded
// corners), a 40 x 40 floor tile (opaque), a 56 x 56 cursor (a 4-pixel frame around a
// transparent middle).
std::vector<std::uint8_t> block_container();
std::vector<std::uint8_t> floor_container();
std::vector<std::uint8_t> cursor_container();

// A small deterministic generator (splitmix64; no dependence on the standard library's
// distributions, whose results differ between implementations).
struct Rng {
  std::uint64_t state;
  explicit Rng(std::uint64_t seed) : state(seed) {}
  std::uint32_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

}  // namespace samples
