// The board's module state and the building of a board from level codes.
#include "game/puzzle/board.h"

namespace puzzle {

// Both builders run the same steps on the one global board: start_build empties the layers and
// zeroes the counts, place stores and counts each cell, and finish_build adds the test-play ring.
// The order matters, because place adds to counts that must start at zero, and the ring may
// overwrite kinds only after they were counted. The build loops stay inside the board, so the
// walls the constructor put around it survive a rebuild.
Board board;

Board::Board() {
  // The whole grid becomes wall before the inside is emptied; what is left is the frame the rules
  // meet when they look past an edge.
  for (auto& row : cells) row.fill(WALL_CELL);
  for (auto& row : background) row.fill(WALL_CELL);
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) at(x, y) = back(x, y) = EMPTY_CELL;
}

void Board::mark_all() {
  // Ten ones moved up by one, 0x3FF << 1 = 0x7FE, so that column x is bit x as in mark().
  constexpr std::uint16_t ROW = ((1u << BOARD_COLUMNS) - 1) << 1;  // columns 1 … 10
  for (int y = 1; y <= BOARD_ROWS; ++y) marks[static_cast<std::size_t>(y)] = ROW;
}

void Board::clear_marks() { marks.fill(0); }

// A code that matches no branch stays EMPTY_CELL, so every byte value gives a usable cell.
Cell CellForCode(std::uint8_t code, PlayVariant variant) {
  Cell c = EMPTY_CELL;
  if (code == CODE_WALL) {
    c = WALL_CELL;
  } else if (code == CODE_JOKER) {
    c = BLOCK_CELL;
    c.kind = KIND_JOKER;
    c.image_frame = 13;
    c.first_frame = 13;
    if (variant == PlayVariant::game) {  // the joker cycles through frames 13 … 16
      c.animation = ANIMATION_LOOP;
      c.frame_count = 4;
      c.frames_left = 4;
      c.frame_step = 1;
      c.frame_delay = 40;
      c.frame_countdown = 40;
    }
  } else if (is_colour(code)) {
    c = BLOCK_CELL;
    c.kind = code;
    c.image_frame = code;
    c.first_frame = code;
  } else if (code == CODE_PLATFORM) {
    c = PLATFORM_CELL;
    if (variant == PlayVariant::game) c.kind = KIND_PLATFORM_LEFT;
  } else if (code == CODE_LIFT) {
    c = LIFT_CELL;
  }
  return c;
}

void RecountBlocks() {
  board.block_counts.fill(0);
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      if (is_block(board.at(x, y).kind)) ++board.block_counts[board.at(x, y).kind];
}

namespace {

// What every build shares: fresh layers, everything marked.
void start_build() {
  board.block_counts.fill(0);
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) board.at(x, y) = board.back(x, y) = EMPTY_CELL;
  board.mark_all();
}

// Test play turns the outer ring into walls at rest; their pictures and counts stay.
void finish_build(PlayVariant variant) {
  if (variant != PlayVariant::test_play) return;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      if (x == 1 || x == BOARD_COLUMNS || y == 1 || y == BOARD_ROWS) {
        // A block of colour 4 here now reads as a wall but still counts in block_counts[4], until
        // RecountBlocks leaves it out.
        board.at(x, y).kind = KIND_WALL;
        board.at(x, y).state = STATE_REST;
      }
}

void place(int x, int y, const Cell& c) {
  board.at(x, y) = c;
  if (is_block(c.kind)) ++board.block_counts[c.kind];
}

}  // namespace

void BuildLevelBoard(const PackRecord& record, int level, PlayVariant variant) {
  start_build();
  for (int x = 1; x <= BOARD_COLUMNS; ++x)
    for (int y = 1; y <= BOARD_ROWS; ++y) place(x, y, CellForCode(LevelCode(record, x, y, level), variant));
  finish_build(variant);
}

void BuildBoardFromCells(const BoardCells& cells, PlayVariant variant) {
  start_build();
  for (int x = 1; x <= BOARD_COLUMNS; ++x)
    for (int y = 1; y <= BOARD_ROWS; ++y) place(x, y, cells[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))]);
  finish_build(variant);
}

}  // namespace puzzle
