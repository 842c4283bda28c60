// The help screen (screen state 4): two pages of help text, a line that turns to the other page
// and a line back to the main menu.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace menu {

struct HelpScreen {
  std::uint8_t page = 0;    // 0 or 1
  std::uint8_t choice = 0;  // 0 the page switch, 1 return
  frontend::CursorAnimation cursor;
};
extern HelpScreen help;

void EnterHelp();
void HelpKey(std::uint32_t key, std::uint8_t up);
void HelpFrame();
void DrawHelpContent();

}  // namespace menu
