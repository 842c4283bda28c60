// The main menu: the column of its five entries that every menu screen shows on the left, the
// entry descriptions (and, on "Hiscores", the hiscore table) beside it, its keys, the idle count
// that starts attract mode, the repaint of every game menu screen, and the "Exit to Windows"
// question.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace menu {

enum MainEntry : std::uint8_t { ENTRY_GAME = 0, ENTRY_OPTIONS, ENTRY_HISCORES, ENTRY_HELP, ENTRY_QUIT };

extern std::uint8_t main_cursor;
extern frontend::CursorAnimation main_cursor_animation;

// The main menu with the cursor on "Game" (the caller has started the menu music).
void EnterMainMenu();
// The main menu with the cursor where it was (Esc from every sub-screen, the end of attract mode).
void ReturnToMainMenu();
// The "Exit to Windows" question: yes ends the run, no returns to the main menu.
void EnterExitConfirmation();

void MainMenuKey(std::uint32_t key, std::uint8_t up);
void MainMenuFrame();
// The repaint hook of every game menu screen: the hiscore table is rebuilt first when the main
// cursor stands on "Hiscores"; then the whole screen is drawn.
void MenuRepaint(std::uint8_t kind);

// The column: its plate, "Menu", the five entries and the blended cursor.
void DrawMainMenuColumn();
// State 0: the description page of the entry under the cursor.
void DrawMainMenuContent();

}  // namespace menu
