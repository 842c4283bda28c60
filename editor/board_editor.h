// The board editor ("EDITOR"): the level being edited, a cursor over its 10 × 12 cells and a
// palette of twelve tools. In board mode the arrows move the cursor; while a paint key (Enter,
// Ctrl, joystick button 1) is held the cell under the cursor takes the tool's code, while an
// erase key (Space, joystick button 2) is held it becomes empty — on every key event, press or
// release, before the cursor moves. Tab switches to palette mode, where the arrows choose a tool;
// the tool keys work in both. "C" asks before emptying the level, "S" saves the user pack, Esc
// returns to the main menu. Edits live in the user pack record until it is saved.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace editor {

struct BoardEditor {
  std::int32_t cursor_column = 1, cursor_row = 1;  // 1 … 10, 1 … 12
  std::int32_t tool_column = 0, tool_row = 0;      // 0 … 3, 0 … 2: the tool 4 × row + column
  // The up flag of the last paint or erase key event: 0 while the key is held.
  std::uint8_t paint_up = 1, erase_up = 1;
  frontend::CursorAnimation cursor;

  std::uint8_t tool_code() const { return static_cast<std::uint8_t>(4 * tool_row + tool_column); }
  bool painting() const { return paint_up == 0; }
  bool erasing() const { return erase_up == 0; }
};
extern BoardEditor board_editor;

// The tool a key selects (0 … 11), or -1: "1" … "9", "0", "Q", "W".
int ToolOfKey(std::uint32_t key);

// Board mode on the level being edited: cursor top left, the wall tool, both keys released.
void OpenBoardEditor();
// Board mode again, keeping the cursor, the tool and the key states (the clear confirmation).
void ReturnToBoardMode();

void EditBoardKey(std::uint32_t key, std::uint8_t up);
void EditBoardFrame();
void EditPaletteKey(std::uint32_t key, std::uint8_t up);
void EditPaletteFrame();

// The content of both modes: caption, palette and cells.
void DrawBoardEditorContent();

}  // namespace editor
