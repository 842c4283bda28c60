// The board list, the player table, the name entry and player deletion with the default data
// set: the rows the cursor visits, the first-player prompt, the name's limits, what a new or
// deleted player does to the configuration, and the table's glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/confirm.h"
#include "frontend/menu_keys.h"
#include "game/menu/board_select.h"
#include "game/menu/level_select.h"
#include "game/menu/name_entry.h"
#include "game/menu/player_table.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "tests/game/menu/game_menu_fixture.h"

namespace {

using frontend::Cue;
using menu_testing::cues;
using menu_testing::repaints;
using namespace frontend;

class Players : public menu_testing::GameMenuTest {
 protected:
  // The player table of the standard boards, from the main menu.
  void open_table() {
    press(KEY_ENTER);  // "Game"
    press(KEY_ENTER);  // the standard boards
    clear_records();
  }
  static std::uint8_t row() { return assets::current_player; }
  static int players() { return assets::configuration.player_count; }
  static void type(std::string_view text) {
    for (char c : text) press(static_cast<std::uint8_t>(c));
  }
};

TEST_F(Players, TheBoardListMovesBetweenItsBoardsAndTheReturnLine) {
  press(KEY_ENTER);
  ASSERT_EQ(screen_state, 9);
  ASSERT_EQ(puzzle::pack_list.count, 1);
  clear_records();
  press(KEY_UP);  // on the first board: nothing
  EXPECT_TRUE(cues().empty());
  press(KEY_DOWN);  // the return line
  EXPECT_EQ(menu::board_list.cursor, 1);
  press(KEY_DOWN);  // below the return line: nothing
  EXPECT_EQ(menu::board_list.cursor, 1);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::cursor});
  press(KEY_ENTER);
  EXPECT_EQ(screen_state, 0);
  press(KEY_ENTER);
  clear_records();
  press(JOY_BUTTON_2);
  EXPECT_EQ(screen_state, 0);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
}

TEST_F(Players, TheFirstOpeningAsksForANameAndEscThenShowsTheEmptyTableForGood) {
  open_table();
  EXPECT_EQ(screen_state, menu::FIRST_PLAYER_STATE);
  EXPECT_EQ(assets::configuration.first_player_prompt, 1);
  press(KEY_ESC);
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
  EXPECT_EQ(row(), 0);  // the empty row
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  press(KEY_ESC);  // the board list
  press(KEY_ENTER);
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);  // no prompt the second time
}

TEST_F(Players, WithNoPlayersTheEmptyRowIsSelectedAndEnterAsksForAName) {
  add_players(0);
  open_table();
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
  EXPECT_EQ(row(), 0);
  press(KEY_DOWN);  // the empty row is not below the count: straight to the return line
  EXPECT_EQ(row(), menu::RETURN_ROW);
  press(KEY_UP);
  EXPECT_EQ(row(), 0);
  press(KEY_ENTER);
  EXPECT_EQ(screen_state, menu::NEW_PLAYER_STATE);
}

// The row cursor of the table with a number of players.
struct RowCase {
  const char* name;
  int players;
  std::uint8_t row;
  std::uint32_t key;
  std::uint8_t up;
  std::uint8_t row_after;
  bool sound;
};

TEST_F(Players, RowCursor) {
  const RowCase cases[] = {
      {"seven players: Down from row 6 goes to the return line", 7, 6, KEY_DOWN, 0, menu::RETURN_ROW, true},
      {"seven players: Up from the return line goes to row 6", 7, menu::RETURN_ROW, KEY_UP, 0, 6, true},
      {"three players: Down from the last player reaches the empty row", 3, 2, KEY_DOWN, 0, 3, true},
      {"three players: Down from the empty row jumps to the return line", 3, 3, JOY_DOWN, 0, menu::RETURN_ROW, true},
      {"three players: Up from the return line goes to the empty row", 3, menu::RETURN_ROW, JOY_UP, 0, 3, true},
      {"Up on row 0 is silent", 3, 0, KEY_UP, 0, 0, false},
      {"Down on the return line is silent", 3, menu::RETURN_ROW, KEY_DOWN, 0, menu::RETURN_ROW, false},
      {"a release never moves the row", 3, 1, KEY_DOWN, 1, 1, false},
      {"F1 does nothing", 3, 1, 112, 0, 1, false},
  };
  for (const RowCase& c : cases) {
    assets::configuration = assets::DefaultConfiguration();
    add_players(c.players);
    menu::EnterPlayerSelect();
    assets::current_player = c.row;
    clear_records();
    dxsystem::KeyHandler(c.key, c.up);
    EXPECT_EQ(row(), c.row_after) << c.name;
    EXPECT_EQ(cues(), c.sound ? std::vector<Cue>{Cue::cursor} : std::vector<Cue>{}) << c.name;
    EXPECT_EQ(repaints(), c.sound ? 1 : 0) << c.name;
  }
}

TEST_F(Players, TheTableHoldsEveryRowWithItsGlyphRange) {
  add_players(2);
  assets::configuration.entry(2, 1).level_reached = 12;
  assets::SetPlayerName(assets::configuration.entry(1, 1), "WWWWWWWWWWWW");
  open_table();
  const assets::TextPage& page = menu_pages.pages[6];
  // Row 2: "2.", "P2", "012" ending at 260 and the total "0000000" ending at 390.
  const assets::BoardEntry& second = assets::configuration.entry(2, 1);
  std::string text;
  for (std::uint32_t i = second.first_glyph; i <= second.last_glyph; ++i)
    text += static_cast<char>(page.glyphs[i].frame + 32);
  EXPECT_EQ(text, "2.P20120000000");
  EXPECT_EQ(page.glyphs[second.first_glyph].y, 118 + 41 * 2);
  EXPECT_EQ(page.glyphs[second.first_glyph + 4].x, 260 - MenuTextWidth("012"));
  EXPECT_EQ(page.glyphs[second.last_glyph - 6].x, 390 - MenuTextWidth("0000000"));
  // Row 1's long name, cut with "...".
  const assets::BoardEntry& first = assets::configuration.entry(1, 1);
  text.clear();
  for (std::uint32_t i = first.first_glyph + 2u; i + 10u <= first.last_glyph; ++i)
    text += static_cast<char>(page.glyphs[i].frame + 32);
  EXPECT_EQ(text, menu::CutToWidth("WWWWWWWWWWWW", 120));
  EXPECT_EQ(text, "WWWWW...");  // four are 96 pixels, five 120: no sixth
  // The return line's range is kept in row 8's entry.
  const assets::BoardEntry& back = assets::configuration.entry(8, 1);
  EXPECT_EQ(std::uint32_t{back.last_glyph} + 1, page.glyph_count);
  EXPECT_EQ(page.glyphs[back.first_glyph].y, 446);
  // Built again, it starts from the page's own text, not after the last table.
  const std::uint32_t count = page.glyph_count;
  menu::BuildPlayerTable();
  EXPECT_EQ(page.glyph_count, count);
}

TEST_F(Players, NameEntryLimits) {
  add_players(0);
  open_table();
  press(KEY_ENTER);
  ASSERT_EQ(screen_state, menu::NEW_PLAYER_STATE);
  clear_records();
  press(KEY_BACKSPACE);  // nothing to erase: silent
  EXPECT_TRUE(cues().empty());
  type("ab");  // lower-case letters have no key codes of their own; 'a' is keypad 1 (97)
  EXPECT_EQ(menu::name_entry.name, "");
  type("MAXIMILIAN 2ND OF TUMBLIX");  // 25 characters
  EXPECT_EQ(menu::name_entry.name, "MAXIMILIAN 2ND OF TUMBLI");
  EXPECT_EQ(cues(), std::vector<Cue>(24, Cue::typing));
  press(KEY_BACKSPACE);
  EXPECT_EQ(menu::name_entry.name, "MAXIMILIAN 2ND OF TUMBL");
  // While typing, the end stays in view: what shows is the last characters under 300 pixels.
  const std::string shown = menu::VisibleEnd("MAXIMILIAN 2ND OF TUMBL", 300);
  EXPECT_EQ(shown, "XIMILIAN 2ND OF TUMBL");
  EXPECT_GE(MenuTextWidth(shown), 300);
  EXPECT_LT(MenuTextWidth(shown.substr(1)), 300);
  EXPECT_EQ(menu::VisibleEnd("AB", 300), "AB");
  EXPECT_EQ(menu::VisibleEnd("", 300), "");
}

TEST_F(Players, AnEmptyNameCreatesAPlayerAndLevelOneStartsAtOnce) {
  add_players(2);
  assets::configuration.entry(1, 1).level_reached = 5;
  assets::configuration.entry(1, 1).scores[0] = 900;
  assets::RecomputeRanking();
  open_table();
  assets::current_player = 2;
  press(KEY_ENTER);
  session::current_level = 7;
  press(KEY_ENTER);
  EXPECT_EQ(players(), 3);
  EXPECT_EQ(assets::PlayerName(assets::configuration.entry(3, 1)), "");
  EXPECT_EQ(assets::configuration.entry(3, 4).level_reached, 1);
  EXPECT_EQ(row(), 2);
  EXPECT_EQ(session::current_level, 1);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  EXPECT_EQ(dxsystem::KeyHandler, session::GameKey);
}

TEST_F(Players, EscLeavesTheNameEntryForTheTable) {
  add_players(1);
  open_table();
  assets::current_player = 1;
  press(KEY_ENTER);
  type("ZED");
  clear_records();
  press(KEY_ESC);
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
  EXPECT_EQ(players(), 1);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
}

TEST_F(Players, DeletingAsksFirstAndTheLastPlayerLeavesAnEmptyTable) {
  add_players(3);
  open_table();
  assets::current_player = 1;
  press(KEY_DELETE);
  EXPECT_EQ(confirmation.question, "Delete player");
  press(KEY_ENTER);  // "No" is selected first
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(players(), 3);
  press(KEY_DELETE);
  press(KEY_LEFT);
  press(KEY_ENTER);
  EXPECT_EQ(players(), 2);
  EXPECT_EQ(assets::PlayerName(assets::configuration.entry(2, 1)), "P3");
  EXPECT_EQ(row(), 0);
  for (int left = 2; left > 0; --left) {
    press(KEY_DELETE);
    press(KEY_LEFT);
    press(KEY_ENTER);
  }
  EXPECT_EQ(players(), 0);
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
  EXPECT_EQ(row(), 0);
  press(KEY_DELETE);  // on the empty row: nothing to delete
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
}

TEST_F(Players, EnterOnAPlayerOpensItsLevelPanelAndTheReturnLineGoesToTheMainMenu) {
  add_players(2);
  open_table();
  assets::current_player = 1;
  press(KEY_ENTER);
  EXPECT_EQ(screen_state, menu::LEVEL_STATE);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  press(KEY_ESC);  // back to the table, silently, on the same row
  EXPECT_EQ(screen_state, menu::PLAYER_STATE);
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(cues(), std::vector<Cue>{Cue::confirm});
  assets::current_player = menu::RETURN_ROW;
  press(KEY_ENTER);
  EXPECT_EQ(screen_state, 0);
}

}  // namespace
