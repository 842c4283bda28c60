// The player and hiscore tables (see player_table.h).
#include "game/menu/player_table.h"

#include <algorithm>

#include "assets/config/configuration.h"
#include "frontend/confirm.h"
#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "frontend/table_glyphs.h"
#include "game/menu/board_select.h"
#include "game/menu/level_select.h"
#include "game/menu/main_menu.h"
#include "game/menu/name_entry.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"

namespace menu {

// Lays out player rows as glyphs on a menu page and remembers which glyphs belong to which row, so
// that one row can be redrawn under the moving cursor without the rest. The ranges are kept in the
// configuration's entries for the current board. assets::current_player is both the zero-based
// cursor row and the player that deletion and the level panel act on. A table must be built before
// its rows are drawn; ShowPlayerTable relies on an earlier build, while EnterPlayerSelect makes a
// new one.
frontend::CursorAnimation player_row_animation;

namespace {

constexpr std::uint32_t PLAYER_PAGE = 6;
constexpr std::uint32_t HISCORE_PAGE = 7;
constexpr std::int32_t NAME_WIDTH = 120;
// Holds while row numbers have a single digit.
constexpr std::uint8_t NUMBER_GLYPHS = 2;  // "r."

// Clamped so that a larger stored count cannot lead past the table's rows.
int player_count() { return std::min<int>(assets::configuration.player_count, assets::MAX_PLAYERS); }
int board() { return session::current_pack; }

// The entry that holds a row's glyph range: players 1..7, and row 8 for the return line.
assets::BoardEntry& row_entry(int row) { return assets::configuration.entry(row + 1, board()); }

void record_row(std::uint32_t page, int row, std::uint32_t first) {
  const frontend::GlyphRange range = frontend::TableRowSince(page, first);
  row_entry(row).first_glyph = range.first;
  row_entry(row).last_glyph = range.last;
}

void append_rows(std::uint32_t page, std::int32_t first_row_y) {
  frontend::ResetTableGlyphs(page);
  for (int r = 1; r <= assets::MAX_PLAYERS; ++r) {
    // Positions are relative to the page. With 118 the first row is at 159, and the page is drawn
    // at y 55, giving 214: three pixels below the top of the row's plate at 211.
    const std::int32_t y = first_row_y + 41 * r;
    // Must be read before the row's first text is appended, because the range runs from here to
    // the last glyph added.
    const std::uint32_t first = frontend::TableGlyphIndex(page);
    frontend::AppendTableText(page, std::to_string(r) + ".", 10, y);
    if (r <= player_count()) {
      const assets::BoardEntry& e = assets::configuration.entry(r, board());
      frontend::AppendTableText(page, CutToWidth(assets::PlayerName(e), NAME_WIDTH), 45, y);
      frontend::AppendTableTextRight(page, ZeroPadded(e.level_reached, 3), 260, y);
      // Totals are indexed from 0 but entries from 1, hence the r - 1.
      frontend::AppendTableTextRight(page, ZeroPadded(assets::player_total[static_cast<std::size_t>(r - 1)], 7), 390, y);
    } else {
      frontend::AppendTableText(page, ". . . . . . . . .", 45, y);
      frontend::AppendTableTextRight(page, ". . .", 255, y);
      frontend::AppendTableTextRight(page, ". . . . . . .", 379, y);
    }
    record_row(page, r - 1, first);
  }
}

void show_table_hooks() {
  frontend::screen_state = PLAYER_STATE;
  frontend::InstallHooks({PlayerTableFrame, PlayerTableKey, MenuRepaint});
}

void delete_yes() {
  frontend::PlayCue(frontend::Cue::confirm);
  // Deletes by the cursor row, so it has to come before BuildPlayerTable, which sets that row back
  // to 0. The rebuild is needed because the old glyphs still show the deleted player.
  assets::DeletePlayer(assets::current_player);
  show_table_hooks();
  BuildPlayerTable();
  frontend::RedrawMenuScreen();
}

void delete_no() {
  frontend::PlayCue(frontend::Cue::confirm);
  // Nothing has changed, so the existing glyphs are shown again and the cursor stays on its row.
  ShowPlayerTable();
}

void move_row(std::uint8_t row) {
  frontend::PlayCue(frontend::Cue::cursor);
  assets::current_player = row;
  frontend::RedrawMenuScreen();
}

}  // namespace

// Keeps the start of the text, where VisibleEnd keeps the end. The dots are added when characters
// were left over, and they come on top of the limit, as can the last character taken.
std::string CutToWidth(std::string_view text, std::int32_t limit) {
  std::string part;
  std::size_t taken = 0;
  while (taken < text.size() && frontend::MenuTextWidth(part) < limit) part += text[taken++];
  if (taken < text.size()) part += "...";
  return part;
}

// A number with more digits than asked for is kept whole: 7 in three digits gives "007", 1234
// gives "1234".
std::string ZeroPadded(std::uint32_t value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

void EnterPlayerSelect() {
  if (assets::configuration.first_player_prompt == 0) {
    // Marked before the room check, so cancelling the prompt or having a full table also uses it
    // up.
    assets::configuration.first_player_prompt = 1;
    // Asked once; a record that already holds seven players has no row for a first one.
    if (player_count() < assets::MAX_PLAYERS) {
      StartFirstPlayerEntry();
      return;
    }
  }
  show_table_hooks();
  BuildPlayerTable();
  frontend::RedrawMenuScreen();
}

void ShowPlayerTable() {
  show_table_hooks();
  frontend::RedrawMenuScreen();
}

void BuildPlayerTable() {
  append_rows(PLAYER_PAGE, 118);
  const std::uint32_t first = frontend::TableGlyphIndex(PLAYER_PAGE);
  frontend::AppendTableText(PLAYER_PAGE, "  \"ESC\" return to main menu", 15, 446);
  // The return line gets a range like a player row, so DrawSelectedPlayerRow can draw it with no
  // special case.
  record_row(PLAYER_PAGE, RETURN_ROW, first);
  assets::current_player = 0;
  player_row_animation.Restart();
}

// Records its ranges in the same entries as the player table, so BuildPlayerTable must run again
// before player rows are drawn from them. No hooks are installed: the main menu's keys stay active
// while the table shows.
void BuildHiscoreTable() {
  append_rows(HISCORE_PAGE, 85);
  assets::current_player = 0;
  player_row_animation.Restart();
  frontend::screen_state = HISCORE_STATE;
  frontend::RedrawMenuScreen();
}

void PlayerTableKey(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up)) return;
  const std::uint8_t row = assets::current_player;
  const int count = player_count();
  if (frontend::IsUp(key)) {
    if (row == 0) return;
    // Going up from the return line skips the unused rows: with 3 players it lands on row 3, the
    // first empty one; with a full table of seven, on row 6, the last player.
    if (row == RETURN_ROW)
      move_row(static_cast<std::uint8_t>(count == assets::MAX_PLAYERS ? count - 1 : count));
    else
      move_row(static_cast<std::uint8_t>(row - 1));
  } else if (frontend::IsDown(key)) {
    if (row == RETURN_ROW) return;
    // With 3 players the cursor goes 0, 1, 2, 3 and then jumps to the return line. With seven, row
    // 6 steps to 7, which is the return line itself.
    move_row(row < count ? static_cast<std::uint8_t>(row + 1) : RETURN_ROW);
  } else if (frontend::IsEnter(key)) {
    if (row < count) {
      assets::RecomputeRanking();
      frontend::PlayCue(frontend::Cue::confirm);
      EnterLevelSelect();
    } else if (row == count && count < assets::MAX_PLAYERS) {
      StartNewPlayerEntry();
    } else if (row == RETURN_ROW) {
      frontend::PlayCue(frontend::Cue::confirm);
      ReturnToMainMenu();
    }
  } else if (frontend::IsEsc(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    EnterBoardSelect();
  } else if (key == frontend::KEY_DELETE) {
    // Empty rows and the return line have no player to delete, so the key is ignored there.
    if (row < count) frontend::EnterConfirmation("Delete player", delete_yes, delete_no);
  }
}

void PlayerTableFrame() { frontend::MenuFrame({{&player_row_animation, DrawSelectedPlayerRow}}); }

void DrawSelectedPlayerRow() {
  using namespace frontend;
  const std::int32_t y = 211 + 41 * assets::current_player;
  const assets::BoardEntry& e = row_entry(assets::current_player);
  // The plate wipes the old cursor frame, so it has to come before the glyphs, with the new frame
  // blended last.
  DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, y);
  DrawTableRow(PLAYER_PAGE, {e.first_glyph, e.last_glyph});
  BlendMenuFrame(IMAGE_LIST, player_row_animation.frame, 328, y);
}

// Draws the first two glyphs of the row. This works for an empty row too, since append_rows begins
// each row with its number.
void DrawPlayerRowNumber(std::uint8_t row) {
  const assets::BoardEntry& e = row_entry(row);
  frontend::DrawTableRow(PLAYER_PAGE, {e.first_glyph, static_cast<std::uint16_t>(e.first_glyph + NUMBER_GLYPHS - 1)});
}

void DrawPlayerTableContent() {
  frontend::DrawMenuPage(PLAYER_PAGE, 330, 55);
  DrawSelectedPlayerRow();
}

void DrawHiscoreContent() {
  frontend::DrawMenuPage(HISCORE_PAGE, 330, 55);
  frontend::screen_state = 0;  // the main menu's own state again: the next repaint rebuilds the table
}

}  // namespace menu
