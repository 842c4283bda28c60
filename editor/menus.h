// The editor's three list menus — the main menu, the first send-levels screen and the help
// screen with its four pages — as one mechanism: a text page over the plates of the item rows,
// the animated selector on the selected row, Up and Down to move it, Enter to act and, on the
// two screens below the main menu, Esc back to it. Presses only; releases are ignored.
#pragma once

#include <cstdint>

namespace editor {

enum MainMenuItem : std::uint8_t { ITEM_NEW_LEVEL, ITEM_EDIT_LEVEL, ITEM_TEST_LEVEL, ITEM_SEND_LEVELS, ITEM_HELP, ITEM_QUIT };

// The selections of the three screens and the help page shown (0 … 3).
extern std::uint8_t main_selection;
extern std::uint8_t send_levels_selection;
extern std::uint8_t help_selection;
extern std::uint8_t help_page;

// The main menu with its first item selected and the selector restarted.
void OpenMainMenu();
// The main menu as it was left, its selection kept.
void ReturnToMainMenu();
// The first send-levels screen and the help screen (page 0), each on its first item.
void OpenSendLevels();
void OpenHelp();

void ListMenuKey(std::uint32_t key, std::uint8_t up);
void ListMenuFrame();

// The content of the screen state a list menu shows.
void DrawListMenuContent();
}  // namespace editor
