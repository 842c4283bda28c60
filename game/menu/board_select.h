// The board list (screen state 9): every pack of the pack list by name and the line back to the
// main menu; choosing a board makes it the current one and opens its player table.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace menu {

struct BoardList {
  std::uint8_t cursor = 0;  // 0 .. count − 1 a board, count the return line
  frontend::CursorAnimation animation;
};
extern BoardList board_list;

void EnterBoardSelect();
void BoardSelectKey(std::uint32_t key, std::uint8_t up);
void BoardSelectFrame();
void DrawBoardSelectContent();

}  // namespace menu
