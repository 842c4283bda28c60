// The cell record the board is made of, its kinds and states, and the five templates every cell
// is built from. Kept apart from the board so that the rules, the text format and the drawing
// agree on one definition.
#pragma once

#include <cstdint>

namespace puzzle {

// Kinds of a cell. "Block" means a coloured block (2 … 9) or a joker.
enum : std::uint8_t {
  KIND_EMPTY = 0,
  KIND_WALL = 1,
  KIND_FIRST_COLOUR = 2,
  KIND_LAST_COLOUR = 9,
  KIND_PLATFORM_LEFT = 10,   // horizontal platform moving left
  KIND_LIFT_UP = 11,         // vertical platform moving up
  KIND_PLATFORM_RIGHT = 12,  // horizontal platform moving right
  KIND_LIFT_DOWN = 13,       // vertical platform moving down
  KIND_JOKER = 20,
};

// States of a cell. For an empty cell, 1 and 2 mean "reserved by something entering it".
enum : std::uint8_t {
  STATE_FREE = 0,
  STATE_VERTICAL = 1,
  STATE_HORIZONTAL = 2,
  STATE_REST = 3,
  STATE_MATCHED = 4,
};

// Axis along which a cell's offset is drawn.
enum : std::uint8_t { DIRECTION_VERTICAL = 1, DIRECTION_HORIZONTAL = 2 };

// Animation modes.
enum : std::uint8_t { ANIMATION_NONE = 0, ANIMATION_LOOP = 1, ANIMATION_ONCE = 2 };

// The held flag is 0 while the cursor holds the block, 1 otherwise.
enum : std::uint8_t { HELD = 0, NOT_HELD = 1 };

// One pixel of motion per step, 40 pixels per cell: offsets run 0 … 39.
inline constexpr std::uint16_t CELL_PIXELS = 40;
inline constexpr std::uint16_t LAST_OFFSET = CELL_PIXELS - 1;

struct Cell {
  std::uint8_t kind = KIND_EMPTY;
  std::uint16_t offset = 0;       // pixels travelled in the current one-cell move
  std::uint8_t direction = DIRECTION_VERTICAL;
  std::uint8_t state = STATE_FREE;
  std::uint8_t held = NOT_HELD;
  std::uint16_t step_delay = 0;   // frames per one-pixel step
  std::uint16_t step_countdown = 0;
  std::uint16_t image_frame = 1;
  std::uint8_t image = 1;         // 1 = "blocks.gad"
  std::uint8_t animation = ANIMATION_NONE;
  std::uint16_t frame_delay = 0;
  std::uint16_t frame_countdown = 0;
  std::uint16_t first_frame = 0;
  std::uint8_t frame_count = 0;
  std::uint8_t frames_left = 0;
  std::int32_t frame_step = 0;    // added to the image frame on each animation step

  bool operator==(const Cell&) const = default;
};

constexpr Cell make_template(std::uint8_t kind, std::uint8_t direction, std::uint8_t state, std::uint16_t step_delay,
                             std::uint16_t step_countdown, std::uint16_t image_frame, std::uint16_t frame_delay,
                             std::uint16_t frame_countdown, std::uint16_t first_frame, std::uint8_t frame_count,
                             std::uint8_t frames_left, std::int32_t frame_step) {
  Cell c;
  c.kind = kind;
  c.direction = direction;
  c.state = state;
  c.step_delay = step_delay;
  c.step_countdown = step_countdown;
  c.image_frame = image_frame;
  c.frame_delay = frame_delay;
  c.frame_countdown = frame_countdown;
  c.first_frame = first_frame;
  c.frame_count = frame_count;
  c.frames_left = frames_left;
  c.frame_step = frame_step;
  return c;
}

// The templates. Everything that becomes "empty" is a fresh copy of EMPTY_CELL.
inline constexpr Cell EMPTY_CELL = make_template(KIND_EMPTY, 1, STATE_FREE, 0, 0, 1, 0, 0, 0, 0, 0, 0);
inline constexpr Cell WALL_CELL = make_template(KIND_WALL, 1, STATE_REST, 0, 0, 0, 0, 0, 0, 0, 0, 0);
inline constexpr Cell BLOCK_CELL = make_template(2, 1, STATE_REST, 1, 1, 2, 20, 1, 2, 4, 4, 1);
inline constexpr Cell PLATFORM_CELL = make_template(KIND_PLATFORM_RIGHT, 2, STATE_REST, 4, 1, 10, 20, 1, 34, 4, 4, 1);
inline constexpr Cell LIFT_CELL = make_template(KIND_LIFT_DOWN, 1, STATE_REST, 4, 1, 11, 20, 1, 38, 4, 4, 1);

constexpr bool is_colour(std::uint8_t kind) { return kind >= KIND_FIRST_COLOUR && kind <= KIND_LAST_COLOUR; }
constexpr bool is_block(std::uint8_t kind) { return is_colour(kind) || kind == KIND_JOKER; }
constexpr bool is_lift(std::uint8_t kind) { return kind == KIND_LIFT_UP || kind == KIND_LIFT_DOWN; }
constexpr bool is_platform(std::uint8_t kind) { return kind == KIND_PLATFORM_LEFT || kind == KIND_PLATFORM_RIGHT; }
// What a falling block may follow into its cell: blocks and lifts.
constexpr bool is_movable(std::uint8_t kind) { return is_block(kind) || is_lift(kind); }

}  // namespace puzzle
