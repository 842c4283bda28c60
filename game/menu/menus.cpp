// The game's menus registered with the framework and the session (see menus.h).
#include "game/menu/menus.h"

#include "assets/images/images.h"
#include "frontend/cues.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/board_select.h"
#include "game/menu/help.h"
#include "game/menu/level_select.h"
#include "game/menu/main_menu.h"
#include "game/menu/name_entry.h"
#include "game/menu/options.h"
#include "game/menu/player_table.h"
#include "game/session/menu_entries.h"
#include "platform/sound/sound_list.h"

namespace menu {

namespace {

// Connects the menu screens to the framework and the session by filling their tables and function
// pointers, and turns the framework's abstract cues into sound effects. RegisterMenus must run
// before a menu is entered or a cue is played, because those calls go through the pointers it
// sets.
void play_game_cue(frontend::Cue cue) {
  switch (cue) {
    case frontend::Cue::cursor: dxsystem::play_effect(dxsystem::sfx_curmenu); break;
    case frontend::Cue::confirm: dxsystem::play_effect(dxsystem::sfx_menuent); break;
    case frontend::Cue::typing: dxsystem::play_effect(dxsystem::sfx_menutext); break;
    case frontend::Cue::ready: dxsystem::play_effect(dxsystem::sfx_ready); break;
  }
}

}  // namespace

void RegisterMenus() {
  // The game's look, whatever ran before it in this process (the editor sets its own).
  frontend::menu_images = &assets::game_images;
  frontend::title_box = frontend::TitleBox{};
  auto& c = frontend::screen_contents;
  // The index is the value an entering function stores in screen_state: EnterOptions stores 2 and
  // so gets the "Options" title and content.
  c[0] = {"Main Menu", DrawMainMenuContent};
  c[PLAYER_STATE] = {"Select Player", DrawPlayerTableContent};
  c[2] = {"Options", DrawOptionsContent};
  // Shares the title of state 0, so the heading stays the same as the cursor moves onto
  // "Hiscores".
  c[HISCORE_STATE] = {"Main Menu", DrawHiscoreContent};
  c[4] = {"Help", DrawHelpContent};
  c[NEW_PLAYER_STATE] = {"Select Player", DrawNewPlayerContent};
  c[LEVEL_STATE] = {"Select Level", DrawLevelSelectContent};
  c[9] = {"Select Board", DrawBoardSelectContent};
  c[FIRST_PLAYER_STATE] = {"Select Player", DrawFirstPlayerContent};
  frontend::menu_column = DrawMainMenuColumn;
  frontend::play_cue = play_game_cue;
  session::EnterMainMenu = menu::EnterMainMenu;
  session::ReturnToMainMenu = menu::ReturnToMainMenu;
  session::ReturnToLevelSelection = menu::ReturnToLevelSelection;
}

}  // namespace menu
