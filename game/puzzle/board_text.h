// The plain-text board format shared by the tests, the tools and the data builder. A board is 12
// lines, the top row first, each of 10 cell characters, the leftmost column first:
//
//   #   wall                                        level code 0
//   J   joker block                                 level code 1
//   2-9 coloured block of that kind                 level codes 2 … 9
//   <   horizontal platform moving left             level code 10 (how every platform starts)
//   v   lift (vertical platform) moving down        level code 11 (how every lift starts)
//   .   empty                                       level code 12 (and 13 … 255)
//   >   horizontal platform moving right            board only: no level code starts this way
//   ^   lift moving up                              board only
//
// Lines that are empty or start with ';' are comments and skipped anywhere; trailing spaces,
// tabs and carriage returns are ignored. A board written from the rules' playing layer shows
// every record in the cell it belongs to, whatever its offset. Example (a small level):
//
//   ##########
//   #........#
//   #..2.....#
//   #..##.3..#
//   #........#
//   #...<....#
//   #........#
//   #.J....v.#
//   #........#
//   #2......3#
//   #........#
//   ##########
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "game/puzzle/board.h"

namespace puzzle {

struct TextBoard {
  std::array<char, BOARD_COLUMNS * BOARD_ROWS> cells;  // (y − 1) · 10 + (x − 1)

  TextBoard() { cells.fill('.'); }
  char& at(int x, int y) { return cells[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))]; }
  char at(int x, int y) const { return cells[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))]; }
  bool operator==(const TextBoard&) const = default;
};

// Parses a board. On failure returns nothing and, when `error` is given, says where and why
// ("line 4, column 7: 'x' is not a cell character …").
std::optional<TextBoard> ParseBoardText(std::string_view text, std::string* error = nullptr);

// The 12 lines, each ended by '\n'.
std::string FormatBoardText(const TextBoard& board);

// The playing layer of the rules' board as it stands.
TextBoard TextOfBoard(const Board& b = board);

// Level L of a pack record.
TextBoard TextOfLevel(const PackRecord& record, int level);

// The level codes of a text board, for a pack. Fails for '>' and '^', which no level can hold.
bool LevelCodesOfText(const TextBoard& text, std::array<std::uint8_t, BOARD_COLUMNS * BOARD_ROWS>& codes,
                      std::string* error = nullptr);
// Writes a text board into level L of a record.
bool StoreLevelText(const TextBoard& text, PackRecord& record, int level, std::string* error = nullptr);

// Builds the rules' board from a text board as BuildLevelBoard builds a level.
void BuildBoardFromText(const TextBoard& text, PlayVariant variant = PlayVariant::game);

// The character of a board kind and of a level code.
char KindGlyph(std::uint8_t kind);
char CodeGlyph(std::uint8_t code);

// Boards print as their text in test failures; a rules' board adds a line for every cell in
// motion or held, and a cell prints its fields.
void PrintTo(const TextBoard& board, std::ostream* out);
void PrintTo(const Board& board, std::ostream* out);
void PrintTo(const Cell& cell, std::ostream* out);

}  // namespace puzzle
