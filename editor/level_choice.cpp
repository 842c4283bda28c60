// The level choice (see level_choice.h).
#include "editor/level_choice.h"

#include <string>
#include <string_view>

#include "editor/board_editor.h"
#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/test_play.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "platform/display/dirty_list.h"
#include "platform/sound/sound_list.h"

namespace editor {

// Lets the user pick a level, then opens it in the board editor or in test play, as
// level_choice_mode says. The key handler changes selected_level and level_choice_focus, and the
// drawing reads both. selected_level belongs to the whole editor, so the screen opens again on the
// level last chosen. edited_level changes only when Enter is pressed in edit mode.
LevelChoiceMode level_choice_mode = LevelChoiceMode::edit;
std::uint8_t level_choice_focus = 0;

namespace {

constexpr std::uint32_t IMAGE_SMALL_TILES = 13;
constexpr std::uint32_t IMAGE_CURSOR = 2;
// The half is a whole-number division: 327 + 202 = 529.
constexpr std::int32_t PLATES_X = 327, PLATE_WIDTH = 405, PLATES_MIDDLE = PLATES_X + PLATE_WIDTH / 2;

void redraw() { ShowScreen(LEVEL_CHOICE_STATE); }

// A prompt centred on the plates as it is drawn: the pen advances one pixel more a glyph than
// TextWidth counts, and the last glyph's gap is not ink. At the designed x 340 the second prompt
// would run onto the plates' rim.
void draw_prompt(std::string_view text, std::int32_t y) {
  // For a text of 29 characters measured at 200 this gives 227, so drawing starts at 529 - 113 =
  // 416.
  const std::int32_t ink = frontend::MenuTextWidth(text) + static_cast<std::int32_t>(text.size()) - 2;
  frontend::DrawMenuText(frontend::IMAGE_TEXT_FONT, text, PLATES_MIDDLE - ink / 2, y);
}

}  // namespace

void OpenLevelChoice(LevelChoiceMode mode) {
  level_choice_mode = mode;
  selector.Restart();
  frontend::InstallHooks({LevelChoiceFrame, LevelChoiceKey, EditorRepaint});
  redraw();
}

void LevelChoiceKey(std::uint32_t key, std::uint8_t up) {
  using namespace frontend;
  if (IsRelease(up)) {
    // Going back to the number on release is what lets the next minus press move the cursor to "-"
    // and step the level at once.
    level_choice_focus = 1;
    redraw();
    return;
  }
  if (IsMinus(key)) {
    if (level_choice_focus > 0) {
      dxsystem::play_effect(dxsystem::sfx_curmenu);
      --level_choice_focus;
      redraw();
    }
    // Tested after the move above, so one press can do both: from focus 1 and level 5 it ends at
    // focus 0 and level 4. From focus 2 it only reaches the number, and the level stays.
    if (selected_level > 1 && level_choice_focus == 0) {
      dxsystem::play_effect(dxsystem::sfx_menuent);
      --selected_level;
      redraw();
    }
  } else if (IsPlus(key)) {
    if (level_choice_focus < 2) {
      dxsystem::play_effect(dxsystem::sfx_curmenu);
      ++level_choice_focus;
      redraw();
    }
    // At the last level the cursor still moves towards "+" with its sound, but the level stays
    // within the user pack.
    if (selected_level < user_pack.level_count) {
      dxsystem::play_effect(dxsystem::sfx_menuent);
      ++selected_level;
      redraw();
    }
  } else if (IsEnter(key)) {
    if (level_choice_mode == LevelChoiceMode::edit) {
      // Has to be set before the board editor opens, which draws and paints edited_level.
      edited_level = selected_level;
      OpenBoardEditor();
    } else {
      StartTestPlay(selected_level);
    }
  } else if (IsEsc(key)) {
    ReturnToMainMenu();
  }
}

void LevelChoiceFrame() { frontend::MenuFrame({{&selector, DrawLevelChoiceContent}}); }

void DrawLevelChoiceContent() {
  using namespace frontend;
  // The plates go down first and cover the whole previous picture of this area, including the
  // blended cursor; the last of the 14 starts at 53 + 34 × 13 = 495.
  for (std::int32_t i = 0; i < 14; ++i) DrawMenuFrame(IMAGE_LIST, LIST_PLATE_FRAME, PLATES_X, 53 + 34 * i);
  // The preview uses the board's cell order at half its size, 20 pixels a cell: cell (10, 12)
  // lands at (613, 280).
  for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x)
    for (int y = 1; y <= puzzle::BOARD_ROWS; ++y)
      DrawMenuFrame(IMAGE_SMALL_TILES, CodeFrame(user_pack.code(x, y, selected_level)), 433 + 20 * (x - 1),
                    60 + 20 * (y - 1));
  draw_prompt(level_choice_mode == LevelChoiceMode::edit ? "Press \"Enter\" to edit" : "Press \"Enter\" to test", 465);
  draw_prompt("or arrow keys to choose level", 495);
  DrawMenuText(IMAGE_TEXT_FONT, "Choose a level", 437, 350);
  DrawMenuText(IMAGE_TEXT_FONT, "-", 460, 400);
  const std::string number = std::to_string(selected_level);
  // Centred on x 524, so the number keeps its place between the signs whether it has one digit or
  // three.
  DrawMenuText(IMAGE_TEXT_FONT, number, 524 - MenuTextWidth(number) / 2, 400);
  DrawMenuText(IMAGE_TEXT_FONT, "+", 580, 400);
  // Focus 0, 1 and 2 put the cursor at x 437, 497 and 557, each a little left of the sign or
  // number it marks.
  BlendMenuFrame(IMAGE_CURSOR, selector.frame, 437 + 60 * level_choice_focus, 390);
}

}  // namespace editor
