// The list menus (see menus.h).
#include "editor/menus.h"

#include <array>

#include "editor/board_editor.h"
#include "editor/editor_state.h"
#include "editor/level_choice.h"
#include "editor/screens.h"
#include "editor/send_form.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"

namespace editor {

// Drives three list screens from one table of rows. Opening a screen resets its selection,
// installs the shared hooks and shows its state; from then on keys and drawing look up the row
// whose state equals the framework's current screen state. The selections live outside the table
// and are reached by pointer, so a move changes the variable and then repaints the whole screen.
// Enter hands the selected item to the row's own action, which may switch to another screen.
std::uint8_t main_selection = 0;
std::uint8_t send_levels_selection = 0;
std::uint8_t help_selection = 0;
std::uint8_t help_page = 0;

namespace {

constexpr std::int32_t LIST_X = 330, LIST_Y = 170, ROW_STEP = 30;
constexpr std::uint32_t FIRST_HELP_PAGE = 3;
constexpr std::uint8_t HELP_PAGES = 4;

struct ListMenu {
  std::uint8_t state;
  std::uint8_t items;
  std::uint8_t first_row;  // the list row of item 0
  std::int32_t page_x;
  bool takes_esc;
  std::uint8_t* selection;
  // Called at each draw rather than stored, because the help screen's page number changes while it
  // is open.
  std::uint32_t (*page)();
  void (*act)(std::uint8_t item);
};

void new_level() {
  // A full pack leaves the main menu as it is.
  if (user_pack.level_count >= puzzle::PACK_LEVELS) return;
  // Levels count from 1, so the raised count is also the new level's number: with 4 levels
  // present, the new one is 5.
  const int level = ++user_pack.level_count;
  for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x)
    for (int y = 1; y <= puzzle::BOARD_ROWS; ++y) user_pack.set_code(x, y, level, puzzle::CODE_EMPTY);
  edited_level = static_cast<std::uint32_t>(level);
  OpenBoardEditor();
}

void main_menu_act(std::uint8_t item) {
  switch (item) {
    case ITEM_NEW_LEVEL: new_level(); break;
    case ITEM_EDIT_LEVEL:
      if (user_pack.level_count > 0) OpenLevelChoice(LevelChoiceMode::edit);
      break;
    case ITEM_TEST_LEVEL:
      if (user_pack.level_count > 0) OpenLevelChoice(LevelChoiceMode::test);
      break;
    case ITEM_SEND_LEVELS: OpenSendLevels(); break;
    case ITEM_HELP: OpenHelp(); break;
    default: dxsystem::running = false; break;
  }
}

void send_levels_act(std::uint8_t item) {
  if (item == 0)
    OpenSendForm();
  else
    ReturnToMainMenu();
}

void help_act(std::uint8_t item) {
  if (item == 0) {
    // Wraps after the last page: 3 gives (3 + 1) % 4 = 0. The selection stays on this item, so
    // Enter again turns to the next page.
    help_page = static_cast<std::uint8_t>((help_page + 1) % HELP_PAGES);
    ShowScreen(HELP_STATE);
  } else {
    ReturnToMainMenu();
  }
}

// The main menu must stay first, since current_menu falls back to it. For the lower two screens,
// row 10 puts item 0 at y = 170 + 30 * 10 = 470 and item 1 at 500.
std::array<ListMenu, 3> list_menus{{
    {MAIN_MENU_STATE, 6, 0, 320, false, &main_selection, [] { return 0u; }, main_menu_act},
    {SEND_LEVELS_STATE, 2, 10, 320, true, &send_levels_selection, [] { return 2u; }, send_levels_act},
    {HELP_STATE, 2, 10, 330, true, &help_selection, [] { return FIRST_HELP_PAGE + help_page; }, help_act},
}};

ListMenu& current_menu() {
  for (ListMenu& m : list_menus)
    if (m.state == frontend::screen_state) return m;
  return list_menus[0];
}

// Plates only behind the rows that can be chosen; the text above and between them sits on the
// background's plain panel.
void draw_list(const ListMenu& m) {
  // Plates go down first, then the text, and the selector is blended last over the selected row.
  for (std::uint8_t i = 0; i < m.items; ++i)
    frontend::DrawMenuFrame(frontend::IMAGE_LIST, frontend::LIST_PLATE_FRAME, LIST_X,
                            LIST_Y + ROW_STEP * (m.first_row + i));
  frontend::DrawMenuPage(m.page(), m.page_x, 55);
  frontend::BlendMenuFrame(frontend::IMAGE_LIST, selector.frame, LIST_X, LIST_Y + ROW_STEP * (m.first_row + *m.selection));
}

void draw_current_list() { draw_list(current_menu()); }

void open(std::uint8_t state) {
  selector.Restart();
  frontend::InstallHooks({ListMenuFrame, ListMenuKey, EditorRepaint});
  ShowScreen(state);
}

}  // namespace

void OpenMainMenu() {
  main_selection = 0;
  open(MAIN_MENU_STATE);
}

void ReturnToMainMenu() {
  frontend::InstallHooks({ListMenuFrame, ListMenuKey, EditorRepaint});
  ShowScreen(MAIN_MENU_STATE);
}

void OpenSendLevels() {
  send_levels_selection = 0;
  open(SEND_LEVELS_STATE);
}

void OpenHelp() {
  help_selection = 0;
  help_page = 0;
  open(HELP_STATE);
}

// The row is looked up before the action runs, and nothing reads it afterwards, because the action
// may have changed the screen.
void ListMenuKey(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up)) return;
  ListMenu& m = current_menu();
  std::uint8_t& s = *m.selection;
  if (key == frontend::KEY_UP || key == frontend::JOY_UP) {
    if (s == 0) return;
    dxsystem::play_effect(dxsystem::sfx_curmenu);
    --s;
    ShowScreen(m.state);
  } else if (key == frontend::KEY_DOWN || key == frontend::JOY_DOWN) {
    // The list does not wrap: with 6 items, Down on item 5 is ignored without a sound or repaint.
    if (s + 1 >= m.items) return;
    dxsystem::play_effect(dxsystem::sfx_curmenu);
    ++s;
    ShowScreen(m.state);
  } else if (frontend::IsEnter(key)) {
    dxsystem::play_effect(dxsystem::sfx_menuent);
    m.act(s);
  } else if (key == frontend::KEY_ESC && m.takes_esc) {
    ReturnToMainMenu();
  }
}

void ListMenuFrame() { frontend::MenuFrame({{&selector, draw_current_list}}); }

void DrawListMenuContent() { draw_current_list(); }

}  // namespace editor
