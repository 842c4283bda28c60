// The board: the background layer (floor tiles, always empty), the playing layer on which the
// rules run, the redraw marks and the block counts. Columns x = 1 … 10, rows y = 1 … 12, the cell
// below (x, y) is (x, y + 1). Every position outside the board reads as a wall at rest, so the
// rules' look-ups one column aside and two rows down never leave the grid; writes there are
// dropped.
#pragma once

#include <array>
#include <cstdint>

#include "game/puzzle/cell.h"
#include "game/puzzle/pack_record.h"

namespace puzzle {

// The game's board or the editor's test play: the same rules with a few differences (see
// BuildLevelBoard and UpdateBoard).
enum class PlayVariant : std::uint8_t { game, test_play };

// The grid keeps a frame of walls around the board: one column on either side, one row above,
// two below.
inline constexpr int GRID_COLUMNS = BOARD_COLUMNS + 2;
inline constexpr int GRID_ROWS = BOARD_ROWS + 3;

struct Board {
  std::array<std::array<Cell, GRID_COLUMNS>, GRID_ROWS> cells;       // playing layer
  std::array<std::array<Cell, GRID_COLUMNS>, GRID_ROWS> background;  // always empty
  std::array<std::uint16_t, GRID_ROWS> marks{};                      // redraw marks, bit x of row y
  std::array<std::uint8_t, KIND_JOKER + 1> block_counts{};           // kinds 2 … 9 and 20

  Board();

  static constexpr bool inside(int x, int y) { return x >= 1 && x <= BOARD_COLUMNS && y >= 1 && y <= BOARD_ROWS; }
  // Any position of the grid; outside the board a wall at rest.
  Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  Cell& back(int x, int y) { return background[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  const Cell& back(int x, int y) const { return background[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  bool marked(int x, int y) const { return (marks[static_cast<std::size_t>(y)] >> x) & 1u; }

  // Marks outside the board are ignored.
  void mark(int x, int y) {
    if (inside(x, y)) marks[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(marks[static_cast<std::size_t>(y)] | (1u << x));
  }
  void mark_all();
  void clear_marks();

  bool operator==(const Board&) const = default;
};

// The board the rules run on.
extern Board board;

// The cell a level code becomes (for test play: jokers without animation, platforms starting to
// the right).
Cell CellForCode(std::uint8_t code, PlayVariant variant);

// Builds the board from level L of a pack record, as LoadLevel does after reading the file:
// counts cleared, both layers emptied, every cell marked and built from its code; for test play
// the outer ring then becomes walls at rest (keeping its pictures and its counts).
void BuildLevelBoard(const PackRecord& record, int level, PlayVariant variant);

// Builds the board from 120 ready cells, indexed (y − 1) · 10 + (x − 1), the same way.
using BoardCells = std::array<Cell, BOARD_COLUMNS * BOARD_ROWS>;
void BuildBoardFromCells(const BoardCells& cells, PlayVariant variant);

// Counts the blocks of every kind on the playing layer.
void RecountBlocks();

}  // namespace puzzle
