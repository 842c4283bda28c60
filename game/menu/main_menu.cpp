// The main menu (see main_menu.h).
#include "game/menu/main_menu.h"

#include <array>
#include <string_view>

#include "frontend/confirm.h"
#include "frontend/cues.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/board_select.h"
#include "game/menu/help.h"
#include "game/menu/options.h"
#include "game/menu/player_table.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"
#include "platform/system/dx_state.h"

namespace menu {

// Keeps a five-entry column on screen and decides what appears beside it. A key press moves
// main_cursor, show_entry then either redraws the description page or builds the hiscore table,
// and Enter hands control to the chosen entry's screen. main_cursor keeps its value while another
// screen is open, so ReturnToMainMenu restores the same entry, whereas EnterMainMenu resets it.
// The frame hook counts idle frames and gives way to attract mode when the count runs over.
std::uint8_t main_cursor = ENTRY_GAME;
frontend::CursorAnimation main_cursor_animation;

namespace {

constexpr std::uint32_t IMAGE_COLUMN_FONT = 4;
constexpr std::uint32_t IMAGE_COLUMN_CURSOR = 11;
constexpr std::uint32_t IMAGE_COLUMN_PLATE = 20;
// The order must follow MainEntry, because the cursor bar is placed by main_cursor and the text by
// its index here.
constexpr std::array<std::string_view, 5> ENTRIES = {"Game", "Options", "Hiscores", "Help", "Quit"};

constexpr frontend::ScreenHooks MAIN_MENU_HOOKS{MainMenuFrame, MainMenuKey, MenuRepaint};

// Shows the screen for the entry the cursor has reached: the hiscore table on "Hiscores".
void show_entry() {
  if (main_cursor == ENTRY_HISCORES)
    BuildHiscoreTable();
  else
    frontend::RedrawMenuScreen();
}

// State is 0 even with the cursor on "Hiscores"; BuildHiscoreTable changes it afterwards, so
// show_entry has to run after this.
void install_main_menu() {
  frontend::screen_state = 0;
  frontend::InstallHooks(MAIN_MENU_HOOKS);
}

void exit_yes() {
  frontend::PlayCue(frontend::Cue::confirm);
  dxsystem::running = false;
}

void exit_no() {
  frontend::PlayCue(frontend::Cue::confirm);
  ReturnToMainMenu();
}

// Has no range check of its own: the callers stop at the first and last entry, since 0 - 1 would
// wrap to 255 in the byte.
void move_cursor(int step) {
  frontend::PlayCue(frontend::Cue::cursor);
  main_cursor = static_cast<std::uint8_t>(main_cursor + step);
  show_entry();
}

}  // namespace

void EnterMainMenu() {
  main_cursor = ENTRY_GAME;
  main_cursor_animation.Restart();
  install_main_menu();
  frontend::RedrawMenuScreen();
}

void ReturnToMainMenu() {
  install_main_menu();
  show_entry();
}

void EnterExitConfirmation() { frontend::EnterConfirmation("Exit to Windows", exit_yes, exit_no); }

void MainMenuKey(std::uint32_t key, std::uint8_t up) {
  // Cleared before the release test, so letting a key go counts as activity too.
  session::idle_counter = 0;
  if (frontend::IsRelease(up)) return;
  if (frontend::IsEnter(key)) {
    if (main_cursor == ENTRY_HISCORES) return;  // the table already shows
    frontend::PlayCue(frontend::Cue::confirm);
    switch (main_cursor) {
      case ENTRY_GAME: EnterBoardSelect(); break;
      case ENTRY_OPTIONS: EnterOptions(); break;
      case ENTRY_HELP: EnterHelp(); break;
      // "Hiscores" has already returned above, which leaves "Quit" for this case.
      default: EnterExitConfirmation(); break;
    }
  } else if (frontend::IsUp(key)) {
    if (main_cursor != ENTRY_GAME) move_cursor(-1);
  } else if (frontend::IsDown(key)) {
    if (main_cursor != ENTRY_QUIT) move_cursor(+1);
  }
}

void MainMenuFrame() {
  if (++session::idle_counter > session::ATTRACT_IDLE_FRAMES) {
    session::StartAttract();
    return;
  }
  frontend::MenuFrame({{&main_cursor_animation, DrawMainMenuColumn}});
}

// Kinds other than 1 and 2 are ignored. Both states count as the main menu because
// DrawHiscoreContent sets the state back to 0 once the table is drawn.
void MenuRepaint(std::uint8_t kind) {
  if (kind != 1 && kind != 2) return;
  const bool main_menu = frontend::screen_state == 0 || frontend::screen_state == HISCORE_STATE;
  if (main_menu)
    show_entry();
  else
    frontend::RedrawMenuScreen();
}

void DrawMainMenuColumn() {
  frontend::DrawMenuFrame(IMAGE_COLUMN_PLATE, 0, 50, 371);
  frontend::DrawMenuText(IMAGE_COLUMN_FONT, "Menu", 43, 335);
  for (std::size_t i = 0; i < ENTRIES.size(); ++i)
    frontend::DrawMenuText(IMAGE_COLUMN_FONT, ENTRIES[i], 75, 376 + 35 * static_cast<std::int32_t>(i));
  // The bar uses the same 35-pixel step as the text and starts 5 pixels higher: "Quit", entry 4,
  // has its bar at 371 + 140 = 511 and its text at 516.
  frontend::BlendMenuFrame(IMAGE_COLUMN_CURSOR, main_cursor_animation.frame, 52, 371 + 35 * main_cursor);
}

void DrawMainMenuContent() { frontend::DrawMenuPage(main_cursor, 330, 55); }

}  // namespace menu
