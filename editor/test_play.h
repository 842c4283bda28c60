// Test play ("TEST LEVEL"): a level of the user pack played with the game's rules on the test
// variant of the board (its outer ring all walls), with the board's particles and the block
// counts beside it, and nothing else — no clock, no score, no bonus text, no tally, nothing
// stored. It ends in the main menu when the board is cleared and the last particle has gone, or
// at once with Esc; R starts the level again, M and S switch music and effects.
#pragma once

#include <cstdint>

namespace editor {

// The level tested (1 … level count).
extern std::uint8_t tested_level;

void StartTestPlay(std::uint8_t level);
void TestPlayFrame();
void TestPlayKey(std::uint32_t key, std::uint8_t up);
void DrawTestPlayContent();

// The rules' and the board's procedure variables as test play needs them.
void PlugTestPlayHooks();

}  // namespace editor
