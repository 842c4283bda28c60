// Matching and removal, the requested moves, the play keys and the removal phase.
#include "game/puzzle/rules.h"

#include "game/puzzle/demo.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/hooks.h"

namespace puzzle {

PlayState play;

namespace {

void sound(Sound s) {
  if (play_sound) play_sound(s);
}

void start_removal_phase() {
  play.removal_phase = true;
  play.board_redraw_countdown = 5;
  play.bonus_text_countdown = 2;
}

// Whether a block is still on its way somewhere. A block riding down on something that moves
// with it (same offset) counts as settled.
bool unsettled(const Cell& c, const Cell& below) {
  switch (c.state) {
    case STATE_VERTICAL: return !(below.state == STATE_VERTICAL && below.kind != KIND_EMPTY && below.offset == c.offset);
    case STATE_REST: return below.state != STATE_REST;
    default: return true;
  }
}

bool joins(const Cell& block, const Cell& n) {
  if (n.state != STATE_REST && n.state != STATE_MATCHED) return false;
  return n.kind == block.kind || n.kind == KIND_JOKER || (block.kind == KIND_JOKER && is_colour(n.kind));
}

}  // namespace

void ResetLevelPlay(PlayVariant variant) {
  play = PlayState{};
  play.variant = variant;
  frame_counter = 0;
  recording_demo.event_count = 0;
}

void ResolveMatches() {
  Board& b = board;
  play.level_done = true;
  bool waiting = false;
  for (int y = BOARD_ROWS; y >= 1 && !waiting; --y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = b.at(x, y);
      if (!is_block(c.kind)) continue;
      play.level_done = false;
      if (unsettled(c, b.at(x, y + 1))) {
        waiting = true;  // level done is already cleared, nothing more to learn
        break;
      }
    }

  if (!waiting) {
    // Pairs of touching blocks that match: each block with its right and upper neighbour.
    for (int y = BOARD_ROWS; y >= 1; --y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x) {
        Cell& c = b.at(x, y);
        if (!is_block(c.kind) || (c.state != STATE_REST && c.state != STATE_MATCHED)) continue;
        // Outside the board is wall, which never joins.
        Cell& right = b.at(x + 1, y);
        if (joins(c, right)) c.state = right.state = STATE_MATCHED;
        Cell& upper = b.at(x, y - 1);
        if (joins(c, upper)) c.state = upper.state = STATE_MATCHED;
      }
    play.removal_count = 0;
    if (clear_particles) clear_particles();
    for (int y = BOARD_ROWS; y >= 1; --y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x)
        if (b.at(x, y).state == STATE_MATCHED) {
          b.at(x, y) = EMPTY_CELL;
          if (spawn_particles) spawn_particles(Burst::removal, x, y);
          ++play.removal_count;
        }
    const std::uint32_t n = play.removal_count;
    const std::uint32_t points = n * n * 50;
    if (n > 0) {
      play.bonus_text = "Bonus : " + std::to_string(points);
      const int width = text_width ? text_width(play.bonus_text) : 0;
      play.bonus_text_x = static_cast<std::int16_t>((250 - width) / 2 + 50);
      start_removal_phase();
      sound(Sound::quake);
    }
    play.level_score += points;
    if (redraw_score_panel) redraw_score_panel();
  }

  if (play.level_done) {
    // No block is left: walls, platforms and lifts burst as well.
    sound(Sound::levcompl);
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x) {
        Cell& c = b.at(x, y);
        if (c.kind == KIND_EMPTY) continue;
        if (spawn_particles) spawn_particles(Burst::level_end, x, y);
        c.kind = KIND_EMPTY;
        c.state = STATE_FREE;
      }
    start_removal_phase();
  }
}

namespace {

// A held block's sideways shift by one column (dx = −1 or +1). At rest it goes when it stands
// on something (or rides down in step with it); falling, only in step with what falls below it
// and with both cells of the new column free.
bool shift_held_block(int dx) {
  const int cx = play.cx, cy = play.cy;
  Cell& c = board.at(cx, cy);
  const Cell& below = board.at(cx, cy + 1);
  int mode = 0;
  if (c.state == STATE_REST) {
    if (below.state == STATE_HORIZONTAL || below.state == STATE_REST ||
        (below.state == STATE_VERTICAL && below.offset == c.offset))
      mode = 1;
  } else if (below.state == STATE_VERTICAL && below.offset == c.offset) {
    mode = 2;
  }
  if (board.at(cx + dx, cy).state != STATE_FREE) return false;
  if (mode != 1 && !(mode == 2 && board.at(cx + dx, cy + 1).state == STATE_FREE)) return false;
  sound(Sound::blockmov);
  board.at(cx + dx, cy) = c;  // offset and state go along: a falling block falls on
  board.mark(cx, cy);
  board.mark(cx + dx, cy);
  c = EMPTY_CELL;
  return true;
}

}  // namespace

void ApplyMoves() {
  const bool free = play.holding != 0;
  if (play.left && play.cx > CURSOR_MIN_X) {
    if (!free) {
      if (shift_held_block(-1)) play.left = false;
    } else {
      sound(Sound::curgame);
      const int x = play.cx, y = play.cy;
      board.mark(x, y);
      board.mark(x + 1, y - 1);
      board.mark(x + 1, y);
      board.mark(x + 1, y + 1);
      --play.cx;
      board.mark(play.cx, play.cy);
      play.left = false;
    }
  }
  if (play.up && play.cy > CURSOR_MIN_Y && play.holding != 0) {
    sound(Sound::curgame);
    const int x = play.cx, y = play.cy;
    board.mark(x, y);
    board.mark(x - 1, y + 1);
    board.mark(x, y + 1);
    board.mark(x + 1, y + 1);
    --play.cy;
    board.mark(play.cx, play.cy);
    play.up = false;
  }
  if (play.right && play.cx < CURSOR_MAX_X) {
    if (play.holding == 0) {
      if (shift_held_block(+1)) play.right = false;
    } else {
      sound(Sound::curgame);
      const int x = play.cx, y = play.cy;
      board.mark(x, y);
      board.mark(x - 1, y - 1);
      board.mark(x - 1, y);
      board.mark(x - 1, y + 1);
      ++play.cx;
      board.mark(play.cx, play.cy);
      play.right = false;
    }
  }
  if (play.down && play.cy < CURSOR_MAX_Y && play.holding != 0) {
    sound(Sound::curgame);
    const int x = play.cx, y = play.cy;
    board.mark(x, y);
    board.mark(x - 1, y - 1);
    board.mark(x, y - 1);
    board.mark(x + 1, y - 1);
    ++play.cy;
    board.mark(play.cx, play.cy);
    play.down = false;
  }
}

void UpdateBoard() {
  ResolveMatches();
  ApplyMoves();
  CellPass();
}

namespace {

// Grabs the block whose picture lies furthest inside the cursor cell: the cell's own block, one
// falling into it from above, or one sliding into it from the left.
void grab() {
  const int cx = play.cx, cy = play.cy;
  Cell& here = board.at(cx, cy);
  Cell* choice = nullptr;
  int best = CELL_PIXELS;
  if (is_block(here.kind) && here.offset < best) {
    best = here.offset;
    choice = &here;
  }
  Cell& above = board.at(cx, cy - 1);
  if (is_block(above.kind) && above.direction == DIRECTION_VERTICAL && CELL_PIXELS - above.offset < best) {
    best = CELL_PIXELS - above.offset;
    choice = &above;
  }
  Cell& left = board.at(cx - 1, cy);
  if (is_block(left.kind) && left.direction == DIRECTION_HORIZONTAL && CELL_PIXELS - left.offset < best) {
    best = CELL_PIXELS - left.offset;
    choice = &left;
  }
  if (!choice) return;
  sound(Sound::curlock);
  play.holding = 0;
  choice->held = HELD;
  if (choice != &here) here.held = NOT_HELD;
}

void release() {
  // During a removal phase the cursor catches up with its block at the phase's full redraws, so
  // where it stands would depend on the moment the release came; a demo knows only the phase, and
  // hands every key of it over at its first frame. Catching up first makes the moment not matter.
  if (play.removal_phase) FollowHeldBlock();
  play.holding = 1;
  board.at(play.cx, play.cy).held = NOT_HELD;
  for (int y = play.cy - 1; y <= play.cy + 2; ++y)
    for (int x = play.cx - 1; x <= play.cx + 2; ++x) board.mark(x, y);
}

}  // namespace

void PlayKeys(std::uint8_t key, std::uint8_t up) {
  // Presses carry up flag 0; anything else is taken as a release.
  const bool pressed = up == 0;
  switch (key) {
    case KEY_LEFT: case JOY_LEFT: play.left = pressed; break;
    case KEY_UP: case JOY_UP: play.up = pressed; break;
    case KEY_RIGHT: case JOY_RIGHT: play.right = pressed; break;
    case KEY_DOWN: case JOY_DOWN: play.down = pressed; break;
    case KEY_CTRL: case KEY_SPACE: case JOY_BUTTON1:
      if (!pressed) release();
      else if (play.holding != 0) grab();  // key repeat while holding does nothing
      break;
    default: break;
  }
}

void GameKeyPlay(std::uint8_t key, std::uint8_t up) {
  if (play.variant == PlayVariant::game) RecordKey(key, up);
  PlayKeys(key, up);
}

void AdvanceRemovalPhase() {
  const int left = advance_particles ? advance_particles() : 0;
  if (left <= 0) EndRemovalPhase();
}

void EndRemovalPhase() {
  play.removal_phase = false;
  // The phase's countdowns start afresh with the next phase; set now, they do not keep the length
  // of this one.
  play.board_redraw_countdown = 5;
  play.bonus_text_countdown = 2;
  RecountBlocks();
  board.mark_all();
  if (removal_phase_ended) removal_phase_ended();
}

}  // namespace puzzle
