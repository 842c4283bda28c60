// The board's share of a frame.
#include "game/puzzle/board_frame.h"

#include "game/puzzle/demo.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/rules.h"

namespace puzzle {

// BeginLevelPlay resets and draws a built board, then each BoardFrame call advances either the
// rules or the removal phase until LevelFinished reports the end.
void BeginLevelPlay(PlayVariant variant) {
  ResetLevelPlay(variant);
  board.mark_all();
  DrawBoard();
}

void BoardFrame(void (*key_routine)(std::uint8_t, std::uint8_t)) {
  // Replayed keys go out before this frame's step.
  if (key_routine) PlaybackStep(key_routine);
  if (!play.removal_phase) {
    ++frame_counter;
    UpdateBoard();
  } else {
    AdvanceRemovalPhase();
  }
  DrawBoard();
}

bool LevelFinished() { return play.level_done && !play.removal_phase; }

}  // namespace puzzle
