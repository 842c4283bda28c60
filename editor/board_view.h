// The board editor's pictures: the frame each cell code is shown with, the level caption, the
// tool palette, the board's cells, the redraw of the cursor's neighbourhood (which reaches into
// the board's frame, "corners.gad") and the cursor with the selected tool beside it.
#pragma once

#include <cstdint>

namespace editor {

// The frame of "blocks.gad" (board), "blocks_d.gad" (palette) and "p_blocks.gad" (small tiles)
// that shows a cell code: the code itself, except the joker (1 → 13) and the empty cell (12 → 1).
// Codes above 12 play as empty cells and are shown as such.
constexpr std::uint32_t CodeFrame(std::uint8_t code) {
  if (code == 1) return 13;
  if (code >= 12) return 1;
  return code;
}

// "Level - N" in the number font, centred on x 532 at y 553.
void DrawLevelCaption(std::uint32_t level);
// The palette's background tiles, its twelve tools and the animated marker on the selected one.
void DrawPalette();
// Every cell of the edited level.
void DrawBoardCells();
// The nine positions around the cursor drawn afresh (cells, or the board frame's pieces).
void DrawCursorNeighbourhood();
// The cursor at its cell, and the selected tool as a small tile (or, while only the erase key is
// held, the cell shown empty under the cursor).
void DrawBoardCursor();

}  // namespace editor
