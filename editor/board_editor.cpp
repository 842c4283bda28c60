// The board editor's modes and keys (see board_editor.h).
#include "editor/board_editor.h"

#include "editor/board_view.h"
#include "editor/clear_level.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/screen.h"
#include "platform/sound/sound_list.h"

namespace editor {

// Edits one level in two modes, each a pair of frame and key handlers that InstallHooks swaps in.
// Both work on the same BoardEditor: palette mode changes the tool's row and column, and board
// mode writes the code computed from them into user_pack at the cursor. Opening the editor resets
// that state, while returning to board mode only puts the handlers back. edited_level has to be
// set before opening, since cells are read from and written to that level.
BoardEditor board_editor;

namespace {

using namespace frontend;

enum : std::uint32_t { KEY_TAB = 9, KEY_CTRL = 17, KEY_C = 67, KEY_S = 83 };

bool is_paint_key(std::uint32_t key) { return key == KEY_ENTER || key == KEY_CTRL || key == JOY_BUTTON_1; }
bool is_erase_key(std::uint32_t key) { return key == KEY_SPACE || key == JOY_BUTTON_2; }

// Splits a tool number from 0 to 11 into its palette place, the inverse of tool_code(): tool 9
// gives column 1 and row 2, and 4 × 2 + 1 is 9 again. Callers drop ToolOfKey's -1 first.
void select_tool(int tool) {
  board_editor.tool_column = tool % 4;
  board_editor.tool_row = tool / 4;
  DrawPalette();
}

void redraw_cursor() {
  // The neighbourhood comes first because the cursor is blended: without fresh tiles each
  // animation frame would pile up on the last.
  DrawCursorNeighbourhood();
  DrawBoardCursor();
}

void install_board_mode() { InstallHooks({EditBoardFrame, EditBoardKey, EditorRepaint}); }

// Moves within the bounds with the move sound; at an edge nothing happens.
void step(std::int32_t& value, int delta, std::int32_t low, std::int32_t high) {
  if (value + delta < low || value + delta > high) return;
  value += delta;
  dxsystem::play_effect(dxsystem::sfx_curgame);
}

void open_palette_mode() {
  InstallHooks({EditPaletteFrame, EditPaletteKey, EditorRepaint});
  board_editor.cursor.Restart();
  dxsystem::play_effect(dxsystem::sfx_curgame);
  ShowScreen(BOARD_EDITOR_STATE);
}

}  // namespace

int ToolOfKey(std::uint32_t key) {
  if (key >= '1' && key <= '9') return static_cast<int>(key - '1');
  if (key == '0') return 9;
  if (key == 'Q') return 10;
  if (key == 'W') return 11;
  return -1;
}

void OpenBoardEditor() {
  board_editor = BoardEditor{};
  install_board_mode();
  ShowScreen(BOARD_EDITOR_STATE);
}

void ReturnToBoardMode() {
  install_board_mode();
  ShowScreen(BOARD_EDITOR_STATE);
}

void EditBoardKey(std::uint32_t key, std::uint8_t up) {
  BoardEditor& e = board_editor;
  if (is_paint_key(key)) {
    // The three paint keys share this flag, so with Enter and Ctrl both down, letting go of either
    // ends the painting.
    e.paint_up = up;
    dxsystem::play_effect(dxsystem::sfx_curlock);
  } else if (is_erase_key(key)) {
    e.erase_up = up;
    dxsystem::play_effect(dxsystem::sfx_curlock);
  }
  // The cell is painted before the cursor moves: holding a paint key, an arrow's press paints the
  // cell it leaves and its release the cell it reaches.
  const int level = static_cast<int>(edited_level);
  // Painting is tested first, so with a paint and an erase key both down the tool's code wins.
  if (e.painting())
    user_pack.set_code(e.cursor_column, e.cursor_row, level, e.tool_code());
  else if (e.erasing())
    user_pack.set_code(e.cursor_column, e.cursor_row, level, puzzle::CODE_EMPTY);
  if (IsRelease(up)) return;

  // Wipes the cursor from its old place while cursor_column and cursor_row still name it;
  // DrawBoardCursor below draws it at the new one.
  DrawCursorNeighbourhood();
  // The cell was written above with the previous tool, so a tool picked while painting first
  // reaches the board on the next key event.
  if (const int tool = ToolOfKey(key); tool >= 0) select_tool(tool);
  if (key == KEY_TAB) {
    open_palette_mode();
  } else if (IsLeft(key)) {
    step(e.cursor_column, -1, 1, puzzle::BOARD_COLUMNS);
  } else if (IsRight(key)) {
    step(e.cursor_column, +1, 1, puzzle::BOARD_COLUMNS);
  } else if (IsUp(key)) {
    step(e.cursor_row, -1, 1, puzzle::BOARD_ROWS);
  } else if (IsDown(key)) {
    step(e.cursor_row, +1, 1, puzzle::BOARD_ROWS);
  }
  DrawBoardCursor();

  if (key == KEY_ESC) {
    dxsystem::play_effect(dxsystem::sfx_menuent);
    ReturnToMainMenu();
  } else if (key == KEY_C) {
    OpenClearLevel();
  } else if (key == KEY_S) {
    SaveUserPack();
  }
}

void EditBoardFrame() { MenuFrame({{&board_editor.cursor, redraw_cursor}}); }

void EditPaletteKey(std::uint32_t key, std::uint8_t up) {
  if (IsRelease(up)) return;
  BoardEditor& e = board_editor;
  if (const int tool = ToolOfKey(key); tool >= 0) {
    select_tool(tool);
  } else if (key == KEY_TAB || key == KEY_ENTER || key == KEY_CTRL || key == JOY_BUTTON_1) {
    install_board_mode();
    e.cursor.Restart();
    // Board mode does not see keys released while the palette is open. If Enter was held when Tab
    // was pressed, paint_up would still be 0 here and the next arrow would paint.
    e.paint_up = e.erase_up = 1;
    dxsystem::play_effect(dxsystem::sfx_curlock);
    ShowScreen(BOARD_EDITOR_STATE);
  } else if (IsLeft(key)) {
    // There is no separate confirmation: tool_code() is computed from these two fields, so each
    // step already changes the tool. The bounds keep it within 0 … 11.
    step(e.tool_column, -1, 0, 3);
  } else if (IsRight(key)) {
    step(e.tool_column, +1, 0, 3);
  } else if (IsUp(key)) {
    step(e.tool_row, -1, 0, 2);
  } else if (IsDown(key)) {
    step(e.tool_row, +1, 0, 2);
  }
}

void EditPaletteFrame() { MenuFrame({{&board_editor.cursor, DrawPalette}}); }

void DrawBoardEditorContent() {
  DrawLevelCaption(edited_level);
  DrawPalette();
  DrawBoardCells();
}

}  // namespace editor
