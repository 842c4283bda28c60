// The board list (see board_select.h).
#include "game/menu/board_select.h"

#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/main_menu.h"
#include "game/menu/player_table.h"
#include "game/puzzle/pack_list.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"

namespace menu {

BoardList board_list;

namespace {

constexpr std::uint8_t BOARD_STATE = 9;

// The count is also the cursor's value on the return line, one past the last board.
int board_count() { return puzzle::pack_list.count; }

void draw_list() {
  using namespace frontend;
  // Plates go behind the chosen line and its two neighbours. Line k has its plate at 70 + 30 * k
  // and the cursor counts from 0, so cursor 0 gives plates at y 70, 100 and 130, with the chosen
  // line at 100.
  for (std::int32_t k = board_list.cursor; k <= board_list.cursor + 2; ++k)
    DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, 328, 70 + 30 * k);
  for (std::int32_t k = 1; k <= board_count(); ++k)
    DrawMenuTextCentred(IMAGE_TEXT_FONT, puzzle::pack_list.entries[static_cast<std::size_t>(k - 1)].name, 330, 400,
                        74 + 30 * k);
  DrawMenuText(IMAGE_TEXT_FONT, "   \"Esc\" Return to main menu", 330, 74 + 30 * (board_count() + 1));
  BlendMenuFrame(IMAGE_LIST, board_list.animation.frame, 328, 70 + 30 * (board_list.cursor + 1));
}

// The caller checks the range first: the cursor is an unsigned byte, and a step up from 0 would
// make it 255.
void move_cursor(int step) {
  frontend::PlayCue(frontend::Cue::cursor);
  board_list.cursor = static_cast<std::uint8_t>(board_list.cursor + step);
  // The whole screen, not only the list: the plates follow the cursor and must not stay behind.
  frontend::RedrawMenuScreen();
}

}  // namespace

void EnterBoardSelect() {
  frontend::screen_state = BOARD_STATE;
  board_list.cursor = 0;
  board_list.animation.Restart();
  frontend::InstallHooks({BoardSelectFrame, BoardSelectKey, MenuRepaint});
  frontend::RedrawMenuScreen();
}

void BoardSelectKey(std::uint32_t key, std::uint8_t up) {
  // Keys act when pressed; without this return the release would run the same action a second
  // time.
  if (frontend::IsRelease(up)) return;
  if (frontend::IsEnter(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    // With an empty pack list cursor 0 is already the return line, so Enter leads back to the main
    // menu and no pack is chosen.
    if (board_list.cursor < board_count()) {
      // Packs count from 1 and the cursor from 0: the third line, cursor 2, makes pack 3 current.
      // It is set before the player table opens.
      session::current_pack = static_cast<std::uint8_t>(board_list.cursor + 1);
      EnterPlayerSelect();
    } else {
      ReturnToMainMenu();
    }
  } else if (frontend::IsEsc(key)) {
    frontend::PlayCue(frontend::Cue::confirm);
    ReturnToMainMenu();
  } else if (frontend::IsDown(key)) {
    // The limit lets the cursor reach the count itself: with 5 boards it stops at 5, the return
    // line.
    if (board_list.cursor < board_count()) move_cursor(+1);
  } else if (frontend::IsUp(key)) {
    if (board_list.cursor > 0) move_cursor(-1);
  }
}

void BoardSelectFrame() { frontend::MenuFrame({{&board_list.animation, draw_list}}); }

void DrawBoardSelectContent() { draw_list(); }

}  // namespace menu
