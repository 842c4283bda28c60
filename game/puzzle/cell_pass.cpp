// The cell pass of a board step: falling blocks, horizontal platforms and lifts, one pixel at a
// time. A moving record either stays in the cell it started from while its offset grows (down,
// right) or sits in its target cell already while the offset shrinks (up, left); cells being
// entered are reserved with state 1 or 2 while still empty. The pass visits positions in scan
// order and acts on whatever record stands there when it is visited, so a record moved ahead of
// the scan is visited again (the step delays allow for that).
#include "game/puzzle/hooks.h"
#include "game/puzzle/rules.h"

namespace puzzle {
namespace {

Board& b = board;

void sound(Sound s) {
  if (play_sound) play_sound(s);
}

void mark_pair(int x, int y, int x2, int y2) {
  b.mark(x, y);
  b.mark(x2, y2);
}

void set_state(int x, int y, std::uint8_t state) {
  if (Board::inside(x, y)) b.at(x, y).state = state;
}

Cell reserved(std::uint8_t state) {
  Cell c = EMPTY_CELL;
  c.state = state;
  return c;
}

// Blocks fall one pixel per step while the cell below is empty or holds a body moving ahead of
// them; the record moves on when the offset reaches 39.
void step_block(int x, int y) {
  Cell& c = b.at(x, y);
  Cell& below = b.at(x, y + 1);
  if (c.offset < LAST_OFFSET) {
    if (below.state == STATE_FREE || below.state == STATE_VERTICAL) {
      const bool follows = below.kind != KIND_EMPTY && is_movable(below.kind) && below.offset > c.offset;
      if (below.kind == KIND_EMPTY || follows) {
        ++c.offset;
        c.state = STATE_VERTICAL;
        below.state = STATE_VERTICAL;
        mark_pair(x, y, x, y + 1);
        c.step_countdown = c.step_delay;
        if (follows && below.offset == c.offset + 1) sound(Sound::blockdrop);
        return;
      }
    }
    c.step_countdown = 1;
    return;
  }
  if (below.kind != KIND_EMPTY) {  // outside the board is wall
    c.step_countdown = 1;
    return;
  }
  below = c;
  below.offset = 0;
  below.state = STATE_REST;
  below.step_countdown = static_cast<std::uint16_t>(below.step_delay + 1);
  c = EMPTY_CELL;
  mark_pair(x, y, x, y + 1);
  const std::uint8_t two_below = b.at(x, y + 2).state;
  if (two_below == STATE_REST || two_below == STATE_HORIZONTAL) sound(Sound::blockdrop);
}

void turn(Cell& p, std::uint8_t kind) {
  p.kind = kind;
  p.step_countdown = static_cast<std::uint16_t>(p.step_delay + 40);  // rests at each end of its run
}

void step_platform_left(int x, int y) {
  Cell& p = b.at(x, y);
  if (p.offset == 0) {
    if (b.at(x - 1, y).state != STATE_FREE) {
      turn(p, KIND_PLATFORM_RIGHT);
      return;
    }
    // The load: blocks at rest above it whose left neighbour is free; the first that does not
    // qualify (its side taken) stays behind with everything above it.
    for (int yy = y - 1;; --yy) {
      Cell& load = b.at(x, yy);
      Cell& dest = b.at(x - 1, yy);
      if (!(is_block(load.kind) && load.state == STATE_REST && dest.state == STATE_FREE)) break;
      dest = load;
      dest.offset = LAST_OFFSET;
      dest.direction = DIRECTION_HORIZONTAL;
      dest.state = STATE_HORIZONTAL;
      dest.step_countdown = dest.step_delay;
      load = reserved(STATE_HORIZONTAL);
    }
    Cell& dest = b.at(x - 1, y);
    dest = p;
    dest.offset = LAST_OFFSET;
    dest.state = STATE_HORIZONTAL;
    dest.step_countdown = dest.step_delay;
    p = reserved(STATE_HORIZONTAL);
    return;
  }
  for (int yy = y - 1;; --yy) {
    Cell& c = b.at(x, yy);
    if (c.kind == KIND_EMPTY) {
      // A coloured block left behind at rest in the cell it came from boards on the way.
      Cell& from = b.at(x + 1, yy);
      if (c.state != STATE_FREE || !is_colour(from.kind) || from.state != STATE_REST) break;
      c = from;
      c.offset = static_cast<std::uint16_t>(p.offset - 1);
      c.direction = DIRECTION_HORIZONTAL;
      c.state = STATE_HORIZONTAL;
      c.step_countdown = c.step_delay;
      from = reserved(STATE_HORIZONTAL);
      mark_pair(x, yy, x + 1, yy);
      continue;
    }
    if (!(is_block(c.kind) && c.direction == DIRECTION_HORIZONTAL && c.offset == p.offset)) break;
    --c.offset;
    if (c.offset == 0) {
      c.state = STATE_REST;
      c.direction = DIRECTION_VERTICAL;
      set_state(x + 1, yy, STATE_FREE);
    }
    mark_pair(x, yy, x + 1, yy);
  }
  --p.offset;
  if (p.offset == 0) {
    p.state = STATE_REST;
    set_state(x + 1, y, STATE_FREE);
  }
  mark_pair(x, y, x + 1, y);
  p.step_countdown = p.step_delay;
}

void step_platform_right(int x, int y) {
  Cell& p = b.at(x, y);
  if (p.offset == 0) {
    Cell& ahead = b.at(x + 1, y);
    if (ahead.state != STATE_FREE) {
      turn(p, KIND_PLATFORM_LEFT);
      return;
    }
    for (int yy = y - 1;; --yy) {
      Cell& c = b.at(x, yy);
      Cell& side = b.at(x + 1, yy);
      if (!(is_block(c.kind) && c.state == STATE_REST && side.state == STATE_FREE)) break;
      ++c.offset;
      c.direction = DIRECTION_HORIZONTAL;
      c.state = STATE_HORIZONTAL;
      side.state = STATE_HORIZONTAL;
      mark_pair(x, yy, x + 1, yy);
    }
    ++p.offset;
    p.state = STATE_HORIZONTAL;
    ahead.state = STATE_HORIZONTAL;
    mark_pair(x, y, x + 1, y);
    p.step_countdown = p.step_delay;
    return;
  }
  if (p.offset >= LAST_OFFSET) {
    for (int yy = y - 1;; --yy) {
      Cell& c = b.at(x, yy);
      if (!(is_block(c.kind) && c.direction == DIRECTION_HORIZONTAL && c.offset == LAST_OFFSET)) break;
      Cell& dest = b.at(x + 1, yy);
      dest = c;
      dest.offset = 0;
      dest.direction = DIRECTION_VERTICAL;
      dest.state = STATE_REST;
      c = EMPTY_CELL;
      mark_pair(x, yy, x + 1, yy);
    }
    Cell& dest = b.at(x + 1, y);
    dest = p;
    dest.offset = 0;
    dest.state = STATE_REST;
    dest.step_countdown = static_cast<std::uint16_t>(dest.step_delay + 1);  // visited again in this row
    p = EMPTY_CELL;
    mark_pair(x, y, x + 1, y);
    return;
  }
  for (int yy = y - 1;; --yy) {
    Cell& c = b.at(x, yy);
    if (!is_block(c.kind)) break;
    if (c.direction == DIRECTION_HORIZONTAL && c.offset == p.offset) {
      ++c.offset;
      mark_pair(x, yy, x + 1, yy);
      continue;
    }
    Cell& side = b.at(x + 1, yy);
    if (c.state != STATE_REST || (side.state != STATE_FREE && side.state != STATE_HORIZONTAL)) break;
    c.offset = static_cast<std::uint16_t>(p.offset + 1);  // boards on the way
    c.direction = DIRECTION_HORIZONTAL;
    c.state = STATE_HORIZONTAL;
    side.state = STATE_HORIZONTAL;
    mark_pair(x, yy, x + 1, yy);
  }
  ++p.offset;
  mark_pair(x, y, x + 1, y);
  p.step_countdown = p.step_delay;
}

void step_lift_up(int x, int y) {
  Cell& p = b.at(x, y);
  if (p.offset == 0) {
    // Room above the stack it carries: an empty cell, or a block in motion. Walls, horizontal
    // platforms and anything reserved sideways stop the search.
    int room = 0;
    for (int yy = y - 1;; --yy) {
      const Cell& c = b.at(x, yy);
      if (c.state == STATE_HORIZONTAL) break;
      if (c.kind == KIND_EMPTY || (is_block(c.kind) && c.offset != 0)) {
        room = yy;
        break;
      }
      if (c.kind == KIND_WALL || is_platform(c.kind)) break;
    }
    if (room == 0) {
      turn(p, KIND_LIFT_DOWN);
      return;
    }
    for (int yy = room; yy < y; ++yy) {
      Cell& dest = b.at(x, yy);
      dest = b.at(x, yy + 1);
      dest.offset = LAST_OFFSET;
      dest.state = STATE_VERTICAL;
      dest.direction = DIRECTION_VERTICAL;
      b.mark(x, yy);
    }
    b.at(x, y) = reserved(STATE_VERTICAL);
    b.mark(x, y);
    Cell& lift = b.at(x, y - 1);
    lift.step_countdown = lift.step_delay;
    return;
  }
  for (int yy = y - 1;; --yy) {
    Cell& c = b.at(x, yy);
    if (!is_block(c.kind)) break;
    if (c.offset != p.offset) continue;  // blocks moving otherwise are passed over
    --c.offset;
    if (c.offset == 0) c.state = STATE_REST;
    mark_pair(x, yy, x, yy + 1);
  }
  --p.offset;
  if (p.offset == 0) {
    p.state = STATE_REST;
    // Its old cell is released, unless something has come into it meanwhile (a lift that turned
    // back, or a lift below that took the reserved cell as room): that body's state is its own.
    if (b.at(x, y + 1).kind == KIND_EMPTY) set_state(x, y + 1, STATE_FREE);
  }
  mark_pair(x, y, x, y + 1);
  p.step_countdown = p.step_delay;
}

// A lift moving down whose way is taken while it moves turns back at once: the cell below holds
// something other than empty space or a body moving ahead of it, as when a rising lift, or the
// stack it pushes, enters the cell this one reserved. The lift becomes a lift moving up, in
// contact with what stopped it and in step with it (its offset becomes that body's offset), and
// the blocks travelling with it come along; against something standing still it returns to rest
// in its own cell and rests there as at the end of its run. Waiting instead (what the bare rules
// do, with a countdown left at 0 that then runs for 65535 frames) leaves it hanging over what came
// in, and the rising stack would push it or take its load for room.
void turn_back_lift(int x, int y) {
  Cell& p = b.at(x, y);
  const Cell& below = b.at(x, y + 1);
  const std::uint16_t offset = is_movable(below.kind) && below.offset <= p.offset ? below.offset : 0;
  p.kind = KIND_LIFT_UP;
  p.offset = offset;
  if (offset == 0) {
    p.state = STATE_REST;
    p.step_countdown = static_cast<std::uint16_t>(p.step_delay + 40);
  } else {
    p.state = STATE_VERTICAL;
    p.step_countdown = p.step_delay;
  }
  b.mark(x, y);
  b.mark(x, y + 1);
  for (int yy = y - 1;; --yy) {
    Cell& c = b.at(x, yy);
    if (!(is_block(c.kind) && c.state == STATE_VERTICAL && c.direction == DIRECTION_VERTICAL)) break;
    c.offset = offset;
    if (offset == 0) c.state = STATE_REST;
    b.mark(x, yy);
  }
}

void step_lift_down(int x, int y) {
  Cell& p = b.at(x, y);
  Cell& below = b.at(x, y + 1);
  if (p.offset == 0) {
    if (below.state != STATE_FREE && below.state != STATE_VERTICAL) {
      turn(p, KIND_LIFT_UP);
      return;
    }
    for (int yy = y - 1;; --yy) {
      Cell& c = b.at(x, yy);
      if (!(is_block(c.kind) && c.offset == 0)) break;
      ++c.offset;
      c.state = STATE_VERTICAL;
      b.at(x, yy + 1).state = STATE_VERTICAL;
      mark_pair(x, yy, x, yy + 1);
    }
    ++p.offset;
    p.state = STATE_VERTICAL;
    below.state = STATE_VERTICAL;
    mark_pair(x, y, x, y + 1);
    p.step_countdown = p.step_delay;
    return;
  }
  if (p.offset >= LAST_OFFSET) {
    if (below.kind != KIND_EMPTY) {
      turn_back_lift(x, y);
      return;
    }
    below = p;
    below.offset = 0;
    below.state = STATE_REST;
    below.step_countdown = static_cast<std::uint16_t>(below.step_delay + 1);
    p = EMPTY_CELL;
    mark_pair(x, y, x, y + 1);
    for (int yy = y - 1;; --yy) {
      Cell& c = b.at(x, yy);
      if (!(is_block(c.kind) && c.offset == LAST_OFFSET)) break;
      Cell& dest = b.at(x, yy + 1);
      dest = c;
      dest.offset = 0;
      dest.state = STATE_REST;
      c = EMPTY_CELL;
      mark_pair(x, yy, x, yy + 1);
    }
    return;
  }
  if (!(below.kind == KIND_EMPTY || (is_movable(below.kind) && below.offset > p.offset))) {
    turn_back_lift(x, y);
    return;
  }
  for (int yy = y - 1;; --yy) {
    Cell& c = b.at(x, yy);
    if (!(is_block(c.kind) && c.offset == p.offset)) break;
    ++c.offset;
    c.state = STATE_VERTICAL;
    b.at(x, yy + 1).state = STATE_VERTICAL;
    mark_pair(x, yy, x, yy + 1);
  }
  ++p.offset;
  mark_pair(x, y, x, y + 1);
  p.step_countdown = p.step_delay;
}

}  // namespace

void CellPass() {
  // Test play leaves the outer ring out: it is all walls there.
  const bool test = play.variant == PlayVariant::test_play;
  const int first_x = test ? 2 : 1, last_x = test ? BOARD_COLUMNS - 1 : BOARD_COLUMNS;
  const int first_y = test ? BOARD_ROWS - 1 : BOARD_ROWS, last_y = test ? 2 : 1;
  for (int y = first_y; y >= last_y; --y)
    for (int x = first_x; x <= last_x; ++x) {
      Cell& c = b.at(x, y);
      const std::uint8_t kind = c.kind;
      // Only moving kinds act; walls and empty cells keep their countdowns untouched.
      if (!is_block(kind) && !(kind >= KIND_PLATFORM_LEFT && kind <= KIND_LIFT_DOWN)) continue;
      if (--c.step_countdown != 0) continue;
      switch (kind) {
        case KIND_PLATFORM_LEFT: step_platform_left(x, y); break;
        case KIND_LIFT_UP: step_lift_up(x, y); break;
        case KIND_PLATFORM_RIGHT: step_platform_right(x, y); break;
        case KIND_LIFT_DOWN: step_lift_down(x, y); break;
        default: step_block(x, y); break;
      }
    }
}

}  // namespace puzzle
