// The jump over counting frames. It asks, of each cell, the questions its step in the cell pass
// asks (rows from the bottom up, as the pass visits them, so that a block above knows what the one
// below it does in the same frame), and of the board the matching's question.
#include "tools/solve/idle_frames.h"

#include <algorithm>
#include <array>

#include "game/puzzle/demo.h"
#include "game/puzzle/rules.h"

namespace solve {

using namespace puzzle;

namespace {

// What a record does in the stretch.
enum Role : std::uint8_t {
  STILL,    // not a moving kind, or its steps change nothing: its countdown only runs
  PART,     // a platform or lift in the middle of a cell: a pixel every step delay
  LOAD,     // a block carried by a PART, pixel for pixel with it
  FALLING,  // a block falling in the middle of a cell, a pixel every frame
};

struct Part {
  int x, y;
  int sign;            // +1 the offset grows, −1 it shrinks
  std::uint32_t steps; // steps to go
};

// A block's step when its countdown runs out: true when it falls a pixel or moves into the cell
// below; false when it only looks again at the next step.
bool block_step_moves(const Cell& c, const Cell& below) {
  if (c.offset < LAST_OFFSET) {
    if (below.state != STATE_FREE && below.state != STATE_VERTICAL) return false;
    return below.kind == KIND_EMPTY || (is_movable(below.kind) && below.offset > c.offset);
  }
  return below.kind == KIND_EMPTY;
}

bool joins(const Cell& block, const Cell& n) {
  if (n.state != STATE_REST && n.state != STATE_MATCHED) return false;
  return n.kind == block.kind || n.kind == KIND_JOKER || (block.kind == KIND_JOKER && is_colour(n.kind));
}

bool unsettled(const Cell& c, const Cell& below) {
  switch (c.state) {
    case STATE_VERTICAL: return !(below.state == STATE_VERTICAL && below.kind != KIND_EMPTY && below.offset == c.offset);
    case STATE_REST: return below.state != STATE_REST;
    default: return true;
  }
}

// The matching at the start of a step, asked only whether it would remove something or end the
// level (false), and whether every block is settled (then it clears the removal count).
bool matching_finds_nothing(bool& settled) {
  bool any = false;
  settled = true;
  for (int y = BOARD_ROWS; y >= 1; --y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (!is_block(c.kind)) continue;
      any = true;
      if (settled && unsettled(c, board.at(x, y + 1))) settled = false;
    }
  if (!any) return false;  // the level ends
  if (!settled) return true;
  for (int y = BOARD_ROWS; y >= 1; --y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (!is_block(c.kind) || (c.state != STATE_REST && c.state != STATE_MATCHED)) continue;
      if (joins(c, board.at(x + 1, y)) || joins(c, board.at(x, y - 1))) return false;
    }
  return true;
}

using Roles = std::array<std::array<Role, GRID_COLUMNS>, GRID_ROWS>;

// A platform or lift's steps that only count pixels, from where it stands: how many, with the
// blocks it carries marked LOAD. 0 when its next step does more.
std::uint32_t pure_steps(int x, int y, Roles& roles, int& sign) {
  const Cell& p = board.at(x, y);
  const std::uint16_t o = p.offset;
  switch (p.kind) {
    case KIND_PLATFORM_RIGHT: {
      if (o < 1 || o > LAST_OFFSET - 1) return 0;
      sign = 1;
      for (int yy = y - 1;; --yy) {
        const Cell& c = board.at(x, yy);
        if (!is_block(c.kind)) break;
        if (c.direction == DIRECTION_HORIZONTAL && c.offset == o) {
          roles[static_cast<std::size_t>(yy)][static_cast<std::size_t>(x)] = LOAD;
          continue;
        }
        const std::uint8_t side = board.at(x + 1, yy).state;
        if (c.state == STATE_REST && (side == STATE_FREE || side == STATE_HORIZONTAL)) return 0;  // it boards
        break;
      }
      return LAST_OFFSET - o;
    }
    case KIND_PLATFORM_LEFT: {
      if (o < 2) return 0;
      sign = -1;
      for (int yy = y - 1;; --yy) {
        const Cell& c = board.at(x, yy);
        if (c.kind == KIND_EMPTY) {
          const Cell& from = board.at(x + 1, yy);
          if (c.state == STATE_FREE && is_colour(from.kind) && from.state == STATE_REST) return 0;  // it boards
          break;
        }
        if (!(is_block(c.kind) && c.direction == DIRECTION_HORIZONTAL && c.offset == o)) break;
        roles[static_cast<std::size_t>(yy)][static_cast<std::size_t>(x)] = LOAD;
      }
      return o - 1u;
    }
    case KIND_LIFT_UP: {
      if (o < 2) return 0;
      sign = -1;
      for (int yy = y - 1;; --yy) {
        const Cell& c = board.at(x, yy);
        if (!is_block(c.kind)) break;
        if (c.offset != o) return 0;  // a block the lift passes over: its own steps decide
        roles[static_cast<std::size_t>(yy)][static_cast<std::size_t>(x)] = LOAD;
      }
      return o - 1u;
    }
    case KIND_LIFT_DOWN: {
      if (o < 1 || o > LAST_OFFSET - 1 || board.at(x, y + 1).kind != KIND_EMPTY) return 0;
      sign = 1;
      for (int yy = y - 1;; --yy) {
        const Cell& c = board.at(x, yy);
        if (!(is_block(c.kind) && c.offset == o)) break;
        if (c.state != STATE_VERTICAL) return 0;
        roles[static_cast<std::size_t>(yy)][static_cast<std::size_t>(x)] = LOAD;
      }
      return LAST_OFFSET - o;
    }
    default: return 0;
  }
}

}  // namespace

std::uint32_t SkipIdleFrames(std::uint32_t limit) {
  if (limit == 0 || play.holding == 0 || play.left || play.right || play.up || play.down || play.removal_phase ||
      play.level_done || play.variant != PlayVariant::game)
    return 0;
  Roles roles{};
  std::array<Part, BOARD_COLUMNS * BOARD_ROWS> parts;
  std::size_t part_count = 0;
  std::uint32_t jump = limit;
  // Bottom up, as the cell pass goes: a record's role is known before the block above asks.
  for (int y = BOARD_ROWS; y >= 1 && jump > 0; --y)
    for (int x = 1; x <= BOARD_COLUMNS && jump > 0; ++x) {
      const Cell& c = board.at(x, y);
      Role& role = roles[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (is_platform(c.kind) || is_lift(c.kind)) {
        if (c.step_countdown == 0 || c.step_delay == 0) return 0;
        int sign = 0;
        const std::uint32_t steps = pure_steps(x, y, roles, sign);
        // Its first step that does more comes in the frame countdown + steps · delay.
        jump = std::min<std::uint32_t>(jump, c.step_countdown + steps * c.step_delay - 1u);
        if (steps > 0) {
          role = PART;
          parts[part_count++] = Part{x, y, sign, steps};
        }
        continue;
      }
      if (!is_block(c.kind) || role == LOAD) continue;
      if (c.step_countdown == 0) return 0;
      const Cell& below = board.at(x, y + 1);
      const Role below_role = Board::inside(x, y + 1) ? roles[static_cast<std::size_t>(y + 1)][static_cast<std::size_t>(x)] : STILL;
      const bool below_free = below.state == STATE_FREE || below.state == STATE_VERTICAL;
      if (below_role == FALLING && is_block(below.kind)) {
        // Falling in step behind the block below, which moves first in the frame.
        if (c.state != STATE_VERTICAL || c.direction != DIRECTION_VERTICAL || c.offset > below.offset ||
            c.step_countdown != 1 || c.step_delay != 1)
          return 0;
        role = FALLING;
        continue;
      }
      if (below_role != STILL && below_free) return 0;  // what it stands on moves otherwise than it
      if (!block_step_moves(c, below)) continue;        // it only looks again: STILL
      if (below.kind == KIND_EMPTY && below.state == STATE_VERTICAL && c.state == STATE_VERTICAL &&
          c.direction == DIRECTION_VERTICAL && c.offset >= 1 && c.step_countdown == 1 && c.step_delay == 1) {
        role = FALLING;
        jump = std::min<std::uint32_t>(jump, LAST_OFFSET - c.offset);
        continue;
      }
      jump = std::min<std::uint32_t>(jump, c.step_countdown - 1u);
    }
  if (jump == 0) return 0;
  bool settled = false;
  if (!matching_finds_nothing(settled)) return 0;

  for (std::size_t i = 0; i < part_count; ++i) {
    Cell& p = board.at(parts[i].x, parts[i].y);
    const std::uint32_t countdown = p.step_countdown, delay = p.step_delay;
    const std::uint32_t steps = jump >= countdown ? 1 + (jump - countdown) / delay : 0;
    p.step_countdown = static_cast<std::uint16_t>(steps == 0 ? countdown - jump : delay - (jump - countdown - (steps - 1) * delay));
    const int moved = parts[i].sign * static_cast<int>(steps);
    p.offset = static_cast<std::uint16_t>(p.offset + moved);
    for (int yy = parts[i].y - 1; roles[static_cast<std::size_t>(yy)][static_cast<std::size_t>(parts[i].x)] == LOAD; --yy) {
      Cell& load = board.at(parts[i].x, yy);
      load.offset = static_cast<std::uint16_t>(load.offset + moved);
    }
  }
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      Cell& c = board.at(x, y);
      if ((is_platform(c.kind) || is_lift(c.kind)) && roles[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != PART)
        c.step_countdown = static_cast<std::uint16_t>(c.step_countdown - jump);  // its first step lies beyond
      if (!is_block(c.kind)) continue;
      if (roles[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == FALLING) {
        c.offset = static_cast<std::uint16_t>(c.offset + jump);
      } else {
        // Waiting for its countdown, or looking again each time it runs out (back to 1).
        c.step_countdown = static_cast<std::uint16_t>(c.step_countdown > jump ? c.step_countdown - jump : 1);
      }
    }
  if (settled) play.removal_count = 0;
  frame_counter += jump;
  return jump;
}

}  // namespace solve
