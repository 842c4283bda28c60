// The board editor's pictures (see board_view.h).
#include "editor/board_view.h"

#include <string>

#include "editor/board_editor.h"
#include "editor/editor_state.h"
#include "editor/user_pack.h"
#include "frontend/menu_text.h"

namespace editor {

namespace {

using frontend::BlendMenuFrame;
using frontend::DrawMenuFrame;

// Draws the editor's caption, palette, cells and cursor from board_editor, edited_level and
// user_pack, and changes none of them. DrawBoardCells paints the whole board, while
// DrawCursorNeighbourhood restores just the positions the cursor can touch, so that
// DrawBoardCursor can blend a new picture over fresh tiles. A caller moving the cursor therefore
// restores the old neighbourhood first, then moves, then draws the cursor.
constexpr std::uint32_t IMAGE_TILES = 1, IMAGE_CURSOR = 2, IMAGE_SMALL_TILES = 13, IMAGE_NUMBER_FONT = 14;
constexpr std::uint32_t IMAGE_PALETTE = 20, IMAGE_FRAME = 21;
constexpr std::uint32_t EMPTY_FRAME = 1, PALETTE_TILE_FRAME = 12, MARKER_FIRST_FRAME = 12;
// These agree with the 40-pixel grid: position 1 lies at 293 + 40 = 333 and 15 + 40 = 55, where
// DrawBoardCells starts, and positions 11 and 13 at 733 and 535.
constexpr std::int32_t FRAME_LEFT = 293, FRAME_TOP = 15, FRAME_RIGHT = 733, FRAME_BOTTOM = 535;
constexpr std::int32_t CELL = 40;

std::uint8_t code_at(int x, int y) { return user_pack.code(x, y, static_cast<int>(edited_level)); }

// Position (i, j) of the board with its frame: 0 and 11, 0 and 13 are the frame's pieces.
void draw_position(int i, int j) {
  const bool top = j == 0, bottom = j == puzzle::BOARD_ROWS + 1;
  const std::int32_t y = top ? FRAME_TOP : bottom ? FRAME_BOTTOM : FRAME_TOP + CELL * j;
  if (i == 0) {
    DrawMenuFrame(IMAGE_FRAME, top ? 0 : bottom ? 5 : 3, FRAME_LEFT, y);
  } else if (i == puzzle::BOARD_COLUMNS + 1) {
    DrawMenuFrame(IMAGE_FRAME, top ? 2 : bottom ? 7 : 4, FRAME_RIGHT, y);
  } else if (top || bottom) {
    DrawMenuFrame(IMAGE_FRAME, top ? 1 : 6, FRAME_LEFT + CELL * i, y);
  } else {
    // The empty tile goes down first, so any pixel the code's own tile leaves uncovered shows an
    // empty cell and not the old cursor.
    DrawMenuFrame(IMAGE_TILES, EMPTY_FRAME, FRAME_LEFT + CELL * i, y);
    DrawMenuFrame(IMAGE_TILES, CodeFrame(code_at(i, j)), FRAME_LEFT + CELL * i, y);
  }
}

}  // namespace

void DrawLevelCaption(std::uint32_t level) {
  const std::string caption = "Level>>->>" + std::to_string(level);
  // Half the measured width is taken off the middle, so the caption stays centred whatever the
  // number's digits: a width of 100 starts at 482.
  frontend::DrawMenuText(IMAGE_NUMBER_FONT, caption, 532 - frontend::MenuTextWidth(caption) / 2, 553);
}

void DrawPalette() {
  // The background is laid again on every call, which removes the marker from its previous tool.
  // The marker sits 8 pixels left of and above its tile: tool 9 is drawn at (124, 502), its marker
  // at (116, 494).
  for (std::int32_t j = 0; j < 6; ++j)
    for (std::int32_t i = 0; i < 6; ++i) DrawMenuFrame(IMAGE_PALETTE, PALETTE_TILE_FRAME, 51 + 40 * i, 372 + 30 * j);
  for (std::int32_t r = 0; r < 3; ++r)
    for (std::int32_t c = 0; c < 4; ++c)
      DrawMenuFrame(IMAGE_PALETTE, CodeFrame(static_cast<std::uint8_t>(4 * r + c)), 69 + 55 * c, 390 + 56 * r);
  BlendMenuFrame(IMAGE_CURSOR, board_editor.cursor.frame + MARKER_FIRST_FRAME, 61 + 55 * board_editor.tool_column,
                 382 + 56 * board_editor.tool_row);
}

void DrawBoardCells() {
  for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x)
    for (int y = 1; y <= puzzle::BOARD_ROWS; ++y)
      DrawMenuFrame(IMAGE_TILES, CodeFrame(code_at(x, y)), 333 + CELL * (x - 1), 55 + CELL * (y - 1));
}

void DrawCursorNeighbourhood() {
  // With the cursor kept in 1 … 10 and 1 … 12, i stays in 0 … 11 and j in 0 … 13, which
  // draw_position covers; at cell (1, 1) five of the nine positions are frame pieces.
  for (int i = board_editor.cursor_column - 1; i <= board_editor.cursor_column + 1; ++i)
    for (int j = board_editor.cursor_row - 1; j <= board_editor.cursor_row + 1; ++j) draw_position(i, j);
}

void DrawBoardCursor() {
  const std::int32_t px = 333 + CELL * (board_editor.cursor_column - 1);
  const std::int32_t py = 55 + CELL * (board_editor.cursor_row - 1);
  if (board_editor.erasing() && !board_editor.painting()) {
    DrawMenuFrame(IMAGE_TILES, EMPTY_FRAME, px, py);
    BlendMenuFrame(IMAGE_CURSOR, board_editor.cursor.frame, px - 8, py - 8);
  } else {
    // The small tile follows the cursor so that it lies on top. At cell (3, 5) the cell is at
    // (413, 215), the cursor at (405, 207) and the small tile at (433, 215).
    BlendMenuFrame(IMAGE_CURSOR, board_editor.cursor.frame, px - 8, py - 8);
    BlendMenuFrame(IMAGE_SMALL_TILES, CodeFrame(board_editor.tool_code()), px + 20, py);
  }
}

}  // namespace editor
