// A copy of the whole game the rules play (board, play state, frame counter), to go back to: the
// search tries a step, looks, and returns to where it was. Stored states keep only the cells that
// differ from the empty and wall templates.
#pragma once

#include <cstdint>
#include <vector>

#include "game/puzzle/board.h"
#include "game/puzzle/rules.h"

namespace solve {

struct GameSnapshot {
  puzzle::Board board;
  puzzle::PlayState play;
  std::uint32_t frame_counter = 0;
};

GameSnapshot CaptureGame();
void RestoreGame(const GameSnapshot& s);

// The playing layer, the play state and the frame counter in a few hundred bytes.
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
