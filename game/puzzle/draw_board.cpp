// The board's draw pass: which cells are drawn again, where the cursor goes, and the pictures.
#include "game/puzzle/draw_board.h"

#include "game/puzzle/rules.h"

namespace puzzle {

void (*draw_cell_image)(std::uint8_t, std::uint16_t, int, int) = nullptr;
void (*draw_cursor_image)(std::uint16_t, int, int) = nullptr;
void (*draw_particles)() = nullptr;
void (*draw_bonus_text)(std::string_view, int) = nullptr;

namespace {

Board& b = board;

// One looping animation step; true when the frame changed (the countdown expired).
template <class Frames>
bool animate(std::uint16_t& countdown, std::uint16_t delay, Frames& frames_left, std::uint8_t frame_count,
             std::uint16_t& frame, std::uint16_t first_frame, std::int32_t frame_step) {
  if (--countdown != 0) return false;
  countdown = delay;
  if (--frames_left == 0) {
    frames_left = frame_count;
    frame = first_frame;
  } else {
    frame = static_cast<std::uint16_t>(frame + frame_step);
  }
  return true;
}

void animate_layer(std::array<std::array<Cell, GRID_COLUMNS>, GRID_ROWS>& layer) {
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      Cell& c = layer[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (c.animation != ANIMATION_LOOP) continue;
      if (animate(c.frame_countdown, c.frame_delay, c.frames_left, c.frame_count, c.image_frame, c.first_frame,
                  c.frame_step))
        b.mark(x, y);
    }
}

// A picture reaching into a neighbour is drawn again whenever that neighbour is.
void overlap_marks() {
  bool changed = true;
  while (changed) {
    changed = false;
    for (int y = 2; y <= BOARD_ROWS - 1; ++y)
      for (int x = 2; x <= BOARD_COLUMNS - 1; ++x) {
        if (b.marked(x, y)) continue;
        const Cell& c = b.at(x, y);
        if (c.offset == 0) continue;
        bool right;
        if (is_platform(c.kind)) right = true;
        else if (is_block(c.kind) || is_lift(c.kind)) right = c.direction == DIRECTION_HORIZONTAL;
        else continue;
        if (right ? b.marked(x + 1, y) : b.marked(x, y + 1)) {
          b.mark(x, y);
          changed = true;
        }
      }
  }
}

void draw_pass() {
  play.cursor_draw_mode = 0;
  if (draw_cell_image)
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x)
        if (b.marked(x, y)) {
          const Cell& f = b.back(x, y);
          draw_cell_image(f.image, f.image_frame, (x - 1) * 40 + BOARD_LEFT, (y - 1) * 40 + BOARD_TOP);
        }
  for (int y = 1; y <= BOARD_ROWS; ++y) {
    if (b.marks[static_cast<std::size_t>(y)] == 0) continue;
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      if (!b.marked(x, y)) continue;
      const Cell& c = b.at(x, y);
      if (c.kind == KIND_EMPTY) continue;  // the floor tile is the background's
      int px = (x - 1) * 40 + BOARD_LEFT, py = (y - 1) * 40 + BOARD_TOP;
      if (is_block(c.kind)) {
        if (c.direction == DIRECTION_VERTICAL) py += c.offset;
        else if (c.direction == DIRECTION_HORIZONTAL) px += c.offset;
        if (c.held == HELD && play.holding == 0) {
          play.cx = static_cast<std::uint8_t>(x);
          play.cy = static_cast<std::uint8_t>(y);
          play.cursor_draw_mode = c.direction;
        }
      } else if (is_platform(c.kind)) {
        px += c.offset;
      } else if (is_lift(c.kind)) {
        py += c.offset;
      }
      if (draw_cell_image) draw_cell_image(c.image, c.image_frame, px, py);
    }
  }
}

}  // namespace

void FollowHeldBlock() {
  if (play.holding != 0) return;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = b.at(x, y);
      if (is_block(c.kind) && c.held == HELD) {
        play.cx = static_cast<std::uint8_t>(x);
        play.cy = static_cast<std::uint8_t>(y);
      }
    }
}

void DrawBoard() {
  if (play.removal_phase && --play.board_redraw_countdown <= 0) b.mark_all();

  // Animations stand still while the particles fly: how many frames that takes is the particles'
  // chance, and the marks an animation step makes decide when the cursor catches up with its
  // block, so a replay (whose removal phases last differently) must see the same steps. The
  // background layer is all empty cells, which never animate.
  if (!play.removal_phase) {
    animate_layer(b.cells);
    std::uint16_t cursor_first = 0;
    if (animate(play.cursor_countdown, 20, play.cursor_frames_left, 4, play.cursor_frame, cursor_first, 1))
      b.mark(play.cx, play.cy);
  }

  if (!play.removal_phase) {
    const int cx = play.cx, cy = play.cy;
    const unsigned around = 7u << (cx - 1);  // columns cx − 1 … cx + 1; marks off the board are never set
    const bool near = ((b.marks[static_cast<std::size_t>(cy - 1)] | b.marks[static_cast<std::size_t>(cy)] |
                        b.marks[static_cast<std::size_t>(cy + 1)]) & around) != 0;
    if (near) {
      for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) b.mark(x, y);
      const Cell& c = b.at(cx, cy);
      if (play.holding == 0 && c.offset > 32) {
        if (c.direction == DIRECTION_VERTICAL)
          for (int x = cx - 1; x <= cx + 1; ++x) b.mark(x, cy + 2);
        else if (c.direction == DIRECTION_HORIZONTAL)
          for (int y = cy - 1; y <= cy + 1; ++y) b.mark(cx + 2, y);
      }
    }
  }

  overlap_marks();
  draw_pass();

  if (play.removal_phase) {
    if (play.board_redraw_countdown <= 0) {
      play.board_redraw_countdown = 5;
      if (draw_particles) draw_particles();
    }
    if (!play.level_done && --play.bonus_text_countdown <= 0) {
      play.bonus_text_countdown = 2;
      if (draw_bonus_text) draw_bonus_text(play.bonus_text, play.bonus_text_x);
    }
  } else if (play.holding == 0 && play.cursor_draw_mode != 0) {
    const Cell& c = b.at(play.cx, play.cy);
    int px = (play.cx - 1) * 40 + CURSOR_LEFT, py = (play.cy - 1) * 40 + CURSOR_TOP;
    if (play.cursor_draw_mode == DIRECTION_VERTICAL) py += c.offset;
    else px += c.offset;
    if (draw_cursor_image) draw_cursor_image(static_cast<std::uint16_t>(play.cursor_frame + 4), px, py);
  } else if (play.holding != 0 && b.marked(play.cx, play.cy)) {
    if (draw_cursor_image)
      draw_cursor_image(play.cursor_frame, (play.cx - 1) * 40 + CURSOR_LEFT, (play.cy - 1) * 40 + CURSOR_TOP);
  }
  b.clear_marks();
}

}  // namespace puzzle
