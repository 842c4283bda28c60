// The board's part of the game screen's drawing, once per frame: redraw marks, cell and cursor
// animations, the overlap marks, the draw pass in which the cursor follows the held block, and
// the removal phase's redraw countdowns. The rules depend on it (the cursor position a move uses
// is the one the last draw pass found), so it runs headless too; only the pixels go through the
// procedure variables below, which the game screen plugs with its keyed copies and blends.
#pragma once

#include <cstdint>
#include <string_view>

namespace puzzle {

// Screen position of cell (1, 1) and of the cursor picture of cell (1, 1).
inline constexpr int BOARD_LEFT = 333, BOARD_TOP = 55;
inline constexpr int CURSOR_LEFT = 325, CURSOR_TOP = 47;
inline constexpr std::uint8_t CURSOR_IMAGE = 2;  // "cursor.gad"

// Frame `frame` of image `image` with a keyed copy at screen position (x, y).
extern void (*draw_cell_image)(std::uint8_t image, std::uint16_t frame, int x, int y);
// Frame `frame` of the cursor image with the 75 % blend at (x, y).
extern void (*draw_cursor_image)(std::uint16_t frame, int x, int y);
// The removal phase's particles (every 5 frames).
extern void (*draw_particles)();
// The bonus text at its x position (every 2 frames of a removal phase before the level is done).
extern void (*draw_bonus_text)(std::string_view text, int x);

// One draw of the board (`DrawBoard`); clears every mark at the end.
void DrawBoard();

// The cursor goes where a draw of every cell would put it: onto the held block (the last one in
// drawing order), when it holds one.
void FollowHeldBlock();

}  // namespace puzzle
