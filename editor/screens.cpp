// The editor's screen table and repaint (see screens.h).
#include "editor/screens.h"

#include "assets/images/images.h"
#include "editor/board_editor.h"
#include "editor/clear_level.h"
#include "editor/level_choice.h"
#include "editor/menus.h"
#include "editor/send_form.h"
#include "editor/test_play.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"

namespace editor {

// Connects the editor's states to the menu framework: a table indexed by state gives each screen
// its title and content routine, and showing a screen sets the state and repaints. Registration
// has to come before the first ShowScreen.
frontend::CursorAnimation selector;

void RegisterEditorScreens() {
  frontend::menu_images = &assets::editor_images;
  frontend::title_box = frontend::TitleBox{18, 320, 394, 16};
  frontend::menu_column = nullptr;
  auto& c = frontend::screen_contents;
  // The three list states share one routine, which tells them apart by the current state.
  c[MAIN_MENU_STATE] = {"MAIN MENU", DrawListMenuContent};
  c[SEND_LEVELS_STATE] = {"SEND LEVELS", DrawListMenuContent};
  c[HELP_STATE] = {"HELP", DrawListMenuContent};
  c[LEVEL_CHOICE_STATE] = {"SELECT LEVEL", DrawLevelChoiceContent};
  c[BOARD_EDITOR_STATE] = {"EDITOR", DrawBoardEditorContent};
  c[CLEAR_LEVEL_STATE] = {"CLEAR LEVEL", DrawClearLevelContent};
  c[TEST_PLAY_STATE] = {"TEST LEVEL", DrawTestPlayContent};
  c[SEND_FORM_STATE] = {"SEND LEVELS", DrawSendFormContent};
}

void ShowScreen(std::uint8_t state) {
  // Set before the repaint, which draws whatever state is current.
  frontend::screen_state = state;
  frontend::RedrawMenuScreen();
}

void EditorRepaint(std::uint8_t kind) {
  // Other kinds are ignored.
  if (kind == 1 || kind == 2) frontend::RedrawMenuScreen();
}

}  // namespace editor
