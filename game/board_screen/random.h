// The random numbers of the game and the editor: particle effects and the choice of the
// attract-mode demo, nothing else (the rules use none). Seeded once per run from the tick count; one 32-bit linear
// congruential generator, so a seed always gives the same effects.
#pragma once

#include <cstdint>

namespace board_screen {

void SeedRandom(std::uint32_t seed);
// A number 0 … n − 1, uniformly (0 when n is 0).
std::uint32_t Random(std::uint32_t n);

}  // namespace board_screen
