// The generator: seed := seed · 134775813 + 1, and the high 32 bits of seed · n as the number.
#include "game/board_screen/random.h"

namespace board_screen {

namespace {
std::uint32_t seed = 0;
}

void SeedRandom(std::uint32_t s) { seed = s; }

std::uint32_t Random(std::uint32_t n) {
  seed = seed * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
}

}  // namespace board_screen
