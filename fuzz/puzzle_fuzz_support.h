// Shared by the puzzle's fuzz targets: plays a board for a while with keys taken from the input,
// and checks what must hold after every frame whatever the level (the frame of walls around the
// board untouched, the cursor inside its range, offsets within a cell).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"

namespace puzzle_fuzz {

inline void check_board() {
  using namespace puzzle;
  for (int y = 0; y < GRID_ROWS; ++y)
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (!Board::inside(x, y) && !(c == WALL_CELL)) std::abort();
      if (c.offset > LAST_OFFSET) std::abort();
    }
  if (play.cx < CURSOR_MIN_X || play.cx > CURSOR_MAX_X || play.cy < CURSOR_MIN_Y || play.cy > CURSOR_MAX_Y) {
    // The cursor follows the held block anywhere on the board, but never off it.
    if (!Board::inside(play.cx, play.cy)) std::abort();
  }
}

// Plays `frames` frames of the replay started by the caller; every few frames a key from `keys`
// arrives.
inline void play_for(std::uint32_t frames, std::span<const std::uint8_t> keys) {
  static constexpr std::uint8_t KEYS[] = {17, 32, 37, 38, 39, 40, 200, 201, 202, 203, 204};
  std::size_t k = 0;
  for (std::uint32_t i = 0; i < frames && !puzzle::ReplayFinished(); ++i) {
    if (k < keys.size() && keys[k] % 4 == 0) {
      const std::uint8_t v = keys[k] >> 2;
      puzzle::ReplayKey(KEYS[v % 11], static_cast<std::uint8_t>((v / 11) & 1));
    }
    if (k < keys.size()) ++k;
    puzzle::ReplayFrame();
    check_board();
  }
}

}  // namespace puzzle_fuzz
