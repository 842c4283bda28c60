// What the rules and the board's draw pass call in the game.
#include "game/session/puzzle_hooks.h"

#include "frontend/menu_text.h"
#include "game/board_screen/board_hooks.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/hooks.h"
#include "game/session/screen_draw.h"

namespace session {

namespace {

// The removal phase is over: the bonus strip cleared, the counters as they now stand.
void removal_phase_ended() {
  frontend::DrawMenuFrame(IMAGE_BONUS_STRIP, 0, 360, 12);
  DrawBlockCounters();
}

}  // namespace

void PlugPuzzleHooks() {
  board_screen::PlugBoardScreenHooks();
  puzzle::removal_phase_ended = removal_phase_ended;
  puzzle::redraw_score_panel = DrawScorePanel;
  puzzle::draw_bonus_text = DrawBonusText;
}

}  // namespace session
