// The plain-text board format: reading, writing, its errors and its link to level codes.
#include "game/puzzle/board_text.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzle;

// Parses one sample board and checks it cell by cell, as written text, as level codes in a pack
// and as the board in play. Tests that need broken input edit copies of this text. Cells are
// addressed as (column, row) from 1, and a row takes 11 characters with its line end, so cell (x,
// y) is at index 11 * (y - 1) + x - 1. The '>' and '^' in row 11 matter: a pack refuses them, the
// board in play accepts them.
constexpr const char* LEVEL =
    "##########\n"
    "#........#\n"
    "#..2.....#\n"
    "#..##.3..#\n"
    "#........#\n"
    "#...<....#\n"
    "#........#\n"
    "#.J....v.#\n"
    "#........#\n"
    "#2......3#\n"
    "#9.>.^...#\n"
    "##########\n";

TEST(BoardText, ReadsAndWritesTheSameText) {
  std::string error;
  const auto board = ParseBoardText(LEVEL, &error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(FormatBoardText(*board), LEVEL);
  EXPECT_EQ(board->at(4, 3), '2');
  EXPECT_EQ(board->at(1, 1), '#');
  EXPECT_EQ(board->at(8, 8), 'v');
}

TEST(BoardText, CommentsBlankLinesAndLineEndsAreSkipped) {
  std::string text = "; level 7, by ANNA\n\n";
  // Each line end becomes space, tab, carriage return and newline, so trailing blanks and both
  // line end styles are covered in one pass.
  for (const char* p = LEVEL; *p; ++p) text += *p == '\n' ? std::string(" \t\r\n") : std::string(1, *p);
  text += "; end\n";
  const auto board = ParseBoardText(text);
  ASSERT_TRUE(board);
  EXPECT_EQ(FormatBoardText(*board), LEVEL);
  // No line end after the last row.
  std::string last(LEVEL);
  last.pop_back();
  EXPECT_TRUE(ParseBoardText(last));
}

TEST(BoardText, ErrorsSayWhereAndWhy) {
  struct Case {
    std::string text;
    const char* error;
  };
  std::string bad_cell(LEVEL);
  // Index 39 is row 4, column 7, where the 3 stood; the message counts both from 1.
  bad_cell[11 * 3 + 6] = 'x';
  std::string short_row(LEVEL);
  // Takes out the third cell of row 5 and leaves its line end, so only that row is short.
  short_row.erase(11 * 4 + 2, 1);
  std::string eleven(LEVEL);
  eleven.erase(0, 11);
  const Case cases[] = {
      {bad_cell, "line 4, column 7: 'x' is not a cell character (one of # J 2-9 < > ^ v .)"},
      {short_row, "line 5: a row has 10 cells; this one has 9"},
      {eleven, "a board has 12 rows; found 11"},
      {std::string(LEVEL) + "##########\n", "line 13: a board has 12 rows; this is row 13"},
      {"", "a board has 12 rows; found 0"},
      {std::string("#\x01") + (LEVEL + 2), "line 1, column 2: byte 1 is not a cell character (one of # J 2-9 < > ^ v .)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseBoardText(c.text, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(BoardText, LevelCodesRoundTripThroughAPack) {
  auto board = ParseBoardText(LEVEL);
  ASSERT_TRUE(board);
  PackRecord pack;
  std::string error;
  EXPECT_FALSE(StoreLevelText(*board, pack, 4, &error));  // '>' and '^' start no level
  EXPECT_EQ(error, "row 11, column 4: '>' cannot start a level (platforms start with '<', lifts with 'v')");
  // Only '>' was reported because it comes first in the row; the '^' two cells on has to be
  // replaced as well before the level can be stored.
  board->at(4, 11) = '<';
  board->at(6, 11) = 'v';
  ASSERT_TRUE(StoreLevelText(*board, pack, 4, &error)) << error;
  EXPECT_EQ(pack.code(4, 3, 4), 2);
  EXPECT_EQ(pack.code(5, 6, 4), CODE_PLATFORM);
  EXPECT_EQ(pack.code(8, 8, 4), CODE_LIFT);
  EXPECT_EQ(pack.code(2, 2, 4), CODE_EMPTY);
  EXPECT_EQ(pack.code(3, 8, 4), CODE_JOKER);
  EXPECT_EQ(TextOfLevel(pack, 4), *board);
  pack.set_code(2, 2, 4, 200);  // any code above 12 is empty too
  EXPECT_EQ(TextOfLevel(pack, 4), *board);
}

TEST(BoardText, ABoardBuiltFromTextShowsItsKinds) {
  const auto text = ParseBoardText(LEVEL);
  ASSERT_TRUE(text);
  // The local is called text because the checks below read the global board that this call fills;
  // a local named board would hide it.
  BuildBoardFromText(*text);
  EXPECT_EQ(TextOfBoard(), *text);
  EXPECT_EQ(board.at(5, 6).kind, KIND_PLATFORM_LEFT);
  EXPECT_EQ(board.at(4, 11).kind, KIND_PLATFORM_RIGHT);
  EXPECT_EQ(board.at(6, 11).kind, KIND_LIFT_UP);
  EXPECT_EQ(board.at(8, 8).kind, KIND_LIFT_DOWN);
  // The two 2s are at (4, 3) and (2, 10).
  EXPECT_EQ(board.block_counts[2], 2);
  EXPECT_EQ(board.block_counts[KIND_JOKER], 1);
  std::ostringstream printed;
  // GoogleTest calls a function of this name to show a value in a failure message; the leading
  // newline keeps the first row aligned with the others.
  PrintTo(*text, &printed);
  EXPECT_EQ(printed.str(), std::string("\n") + LEVEL);
}

}  // namespace
