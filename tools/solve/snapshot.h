// What the search keeps of the states it has still to expand, and the key of the states it has
// seen. The live copies it goes back to are the replay's snapshots (game/puzzle/replay.h); the
// states waiting in the search's layers are stored compactly, keeping only the cells that differ
// from the empty and wall templates, since thousands of them wait at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "game/puzzle/board.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"

namespace solve {

// The playing layer, the play state and the frame counter in a few hundred bytes (a stepped game:
// no events to hand over).
struct StoredGame {
  std::vector<std::uint8_t> bytes;  // the cells, each a tag and, unless a template, the record
  puzzle::PlayState play;
  std::uint32_t frame_counter = 0;
};
StoredGame StoreGame();
void LoadGame(const StoredGame& s);

// A 64-bit key of what decides how the game goes on while the cursor is free: every cell's kind,
// offset, direction, state, held flag and step countdown, and the play state's grab and requests.
// Left out: the frame counter, the score, the cursor position (a free cursor moves nothing) and
// what only the drawing uses (animation frames and countdowns, redraw marks).
std::uint64_t GameKey();

}  // namespace solve
