// The clear confirmation ("CLEAR LEVEL"), opened with "C" in the board editor: the question and
// "Yes" and "No" under the board editor's caption and palette, "No" selected. Enter on "Yes" empties all 120 cells of the level;
// either answer, and Esc, go back to board mode as it was.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace editor {

struct ClearConfirmation {
  std::uint16_t choice = 1;  // 0 yes, 1 no
  frontend::CursorAnimation cursor;
};
extern ClearConfirmation clear_confirmation;

void OpenClearLevel();
void ClearLevelKey(std::uint32_t key, std::uint8_t up);
void ClearLevelFrame();
void DrawClearLevelContent();

}  // namespace editor
