// The board's share of a game-screen frame, in the game's order, for every caller that plays a
// level without the screen around it (the simulator, the solver, the server's demo check, the
// tests) and for the game screen itself: they must step the board identically, or a replay would
// drift from the game it records.
#pragma once

#include <cstdint>

#include "game/puzzle/board.h"

namespace puzzle {

// The board's part of a level start once the board is built: the rules reset (ResetLevelPlay),
// then the full redraw's board draw (every cell marked, one DrawBoard), which the game's level
// start does through its screen redraw.
void BeginLevelPlay(PlayVariant variant = PlayVariant::game);

// One frame: the due playback events into `key_routine` (none when it is empty), the frame
// counter raised unless the removal phase runs, one board step or one removal-phase frame, and
// the board's draw.
void BoardFrame(void (*key_routine)(std::uint8_t key, std::uint8_t up) = nullptr);

// The level is over: done, and its last removal phase has ended.
bool LevelFinished();

}  // namespace puzzle
