// The editor's screens on the menu framework: their states, what the common repaint draws for
// each (content and title), the one repaint routine every editor screen installs, and the
// selector animation the menus, the level choice and the send form share. The editor draws with
// its own pictures ("main\") and puts its titles in the top bar's box at (320, 16), 394 wide.
#pragma once

#include <cstdint>

#include "frontend/cursor.h"

namespace editor {

enum EditorState : std::uint8_t {
  MAIN_MENU_STATE = 0,
  SEND_LEVELS_STATE = 1,
  HELP_STATE = 2,
  LEVEL_CHOICE_STATE = 3,
  BOARD_EDITOR_STATE = 4,  // board and palette modes
  // 5 is the framework's confirmation screen, which the editor does not use.
  CLEAR_LEVEL_STATE = 6,
  TEST_PLAY_STATE = 7,
  SEND_FORM_STATE = 8,
};

// The selector's animation frame (0 … 3) and its countdown.
extern frontend::CursorAnimation selector;

// Points the framework at the editor's pictures, title box and screens.
void RegisterEditorScreens();

// Makes `state` current and draws it in full (background, content, title, present).
void ShowScreen(std::uint8_t state);

// The repaint routine of every editor screen: the current screen in full, for kind 1 or 2.
void EditorRepaint(std::uint8_t kind);

}  // namespace editor
