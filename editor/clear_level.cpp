// The clear confirmation (see clear_level.h).
#include "editor/clear_level.h"

#include "editor/board_editor.h"
#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "editor/screens.h"
#include "editor/user_pack.h"
#include "frontend/confirm.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "platform/sound/sound_list.h"

namespace editor {

// Asks for a yes or no before emptying the edited level. OpenClearLevel replaces the board
// editor's handlers with its own, ClearLevelKey moves the choice or acts on it, and
// ReturnToBoardMode puts the board's handlers back. The emptying changes user_pack in memory and
// writes no file.
ClearConfirmation clear_confirmation;

namespace {

constexpr std::uint32_t IMAGE_CURSOR = 2;
constexpr std::string_view CLEAR_QUESTION = "Clear this level?";

void draw_choice() {
  frontend::DrawYesNoChoice(static_cast<std::uint8_t>(clear_confirmation.choice), clear_confirmation.cursor.frame,
                            IMAGE_CURSOR);
}

void choose(std::uint16_t choice) {
  dxsystem::play_effect(dxsystem::sfx_curmenu);
  clear_confirmation.choice = choice;
  ShowScreen(CLEAR_LEVEL_STATE);
}

void clear_level() {
  const int level = static_cast<int>(edited_level);
  // Cells count from 1, as the board cursor does; 0 and the positions past the last cell belong to
  // the frame.
  for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x)
    for (int y = 1; y <= puzzle::BOARD_ROWS; ++y) user_pack.set_code(x, y, level, puzzle::CODE_EMPTY);
}

}  // namespace

void OpenClearLevel() {
  frontend::InstallHooks({ClearLevelFrame, ClearLevelKey, EditorRepaint});
  // The confirmation is a global that keeps its last answer, so without this a "Yes" given earlier
  // would be preselected the next time.
  clear_confirmation.choice = 1;
  clear_confirmation.cursor.Restart();
  ShowScreen(CLEAR_LEVEL_STATE);
}

void ClearLevelKey(std::uint32_t key, std::uint8_t up) {
  using namespace frontend;
  // The release of the "C" that opened the question can arrive here, and it must not count as an
  // answer.
  if (IsRelease(up)) return;
  if (IsLeft(key)) {
    // Pressing towards the answer already selected does nothing, so it makes no sound and shows no
    // screen again.
    if (clear_confirmation.choice == 1) choose(0);
  } else if (IsRight(key)) {
    if (clear_confirmation.choice == 0) choose(1);
  } else if (IsEnter(key)) {
    dxsystem::play_effect(dxsystem::sfx_menuent);
    // The cells are emptied before the board is shown again, so it appears already cleared.
    if (clear_confirmation.choice == 0) clear_level();
    ReturnToBoardMode();
  } else if (IsEsc(key)) {
    ReturnToBoardMode();
  }
}

void ClearLevelFrame() { frontend::MenuFrame({{&clear_confirmation.cursor, draw_choice}}); }

void DrawClearLevelContent() {
  DrawLevelCaption(edited_level);
  DrawPalette();
  // The question the answers are for, above them where the board was.
  frontend::DrawMenuTextCentred(frontend::IMAGE_TEXT_FONT, CLEAR_QUESTION, 322, 420, 150);
  draw_choice();
}

}  // namespace editor
