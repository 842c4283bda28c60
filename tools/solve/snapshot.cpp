// Stored states and their keys.
#include "tools/solve/snapshot.h"

#include <cstring>

#include "game/puzzle/demo.h"

namespace solve {

using namespace puzzle;

namespace {

// Packs the current game into a compact record, puts it back, and hashes it to a key. StoreGame
// walks the whole grid row by row and writes one tag per cell, followed by the raw Cell record
// where the cell equals neither template. No positions are written, so LoadGame has to walk the
// grid in the same order. Both work directly on the rules' board, play and frame_counter, so
// loading replaces the game in progress.
enum : std::uint8_t { STORED_EMPTY = 0, STORED_WALL = 1, STORED_CELL = 2 };

}  // namespace

// As the replay's snapshot: the background layer stays as built (it never changes); marks are
// clear between frames and the block counts follow the cells.
StoredGame StoreGame() {
  StoredGame s;
  s.bytes.reserve(GRID_ROWS * GRID_COLUMNS + 24 * sizeof(Cell) + sizeof(PlayState) + 8);
  for (int y = 0; y < GRID_ROWS; ++y)
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (c == EMPTY_CELL) {
        s.bytes.push_back(STORED_EMPTY);
      } else if (c == WALL_CELL) {
        s.bytes.push_back(STORED_WALL);
      } else {
        s.bytes.push_back(STORED_CELL);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&c);
        s.bytes.insert(s.bytes.end(), p, p + sizeof(Cell));
      }
    }
  s.play = play;
  s.frame_counter = frame_counter;
  return s;
}

void LoadGame(const StoredGame& s) {
  std::size_t i = 0;
  for (int y = 0; y < GRID_ROWS; ++y)
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      Cell& c = board.at(x, y);
      const std::uint8_t tag = s.bytes[i++];
      if (tag == STORED_EMPTY) {
        c = EMPTY_CELL;
      } else if (tag == STORED_WALL) {
        c = WALL_CELL;
      } else {
        std::memcpy(static_cast<void*>(&c), s.bytes.data() + i, sizeof(Cell));
        i += sizeof(Cell);
      }
    }
  // Neither marks nor counts are in the record; the recount needs the cells in place, so it
  // follows the loop.
  board.clear_marks();
  RecountBlocks();
  play = s.play;
  frame_counter = s.frame_counter;
}

namespace {

// The running hash enters each step, so the order of the values matters: the same cells in other
// places normally give another key.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}

}  // namespace

std::uint64_t GameKey() {
  std::uint64_t h = 0x243f6a8885a308d3ull;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      // Each field starts at its own bit, with 16 bits left for the offset: kind 3 and offset 2
      // contribute 0x203.
      const std::uint64_t v = std::uint64_t{c.kind} | std::uint64_t{c.offset} << 8 | std::uint64_t{c.direction} << 24 |
                              std::uint64_t{c.state} << 32 | std::uint64_t{c.held} << 40 |
                              std::uint64_t{c.step_countdown} << 48;
      h = mix(h, v);
    }
  const std::uint64_t p = std::uint64_t{play.holding} | std::uint64_t{play.left} << 8 | std::uint64_t{play.up} << 9 |
                          std::uint64_t{play.right} << 10 | std::uint64_t{play.down} << 11 |
                          std::uint64_t{play.removal_phase} << 12 | std::uint64_t{play.level_done} << 13;
  return mix(h, p);
}

}  // namespace solve
