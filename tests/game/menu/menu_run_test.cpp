// A whole run through the real menus on the headless host, keys typed as the keyboard sends them
// and handled by the main loop: a first player named at the prompt, level 1 played and finished,
// the game left for the main menu, the hiscore table with the new score, and the game quit through
// "Exit to Windows"; then the configuration file the shutdown wrote holds the player and score.
#include <gtest/gtest.h>

#include <string>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/menu/menus.h"
#include "game/menu/main_menu.h"
#include "game/menu/name_entry.h"
#include "game/menu/player_table.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/pause_menu.h"
#include "game/session/play_game.h"
#include "game/session/run_game.h"
#include "game/session/tally.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using namespace frontend;

class MenuRun : public session_testing::Session {
 protected:
  // PLAY_GAME's start with the menus registered, as the game library does it.
  void start_with_menus() {
    session::ResetSession();
    menu::RegisterMenus();
    session::StartUpGame();
    session::BeginRunGame();
    frames(1);
  }
  static void type(std::string_view text) {
    for (char c : text) tap(static_cast<std::uint8_t>(c));
  }
  // The hiscore table's rows as text (the glyphs appended to page 7).
  static std::string hiscore_rows() {
    const assets::TextPage& page = menu_pages.pages[7];
    std::string text;
    for (std::uint32_t i = initial_glyph_count[7]; i < page.glyph_count; ++i)
      text += static_cast<char>(page.glyphs[i].frame + 32);
    return text;
  }
};

TEST_F(MenuRun, FromTheFirstPlayerToTheSavedScore) {
  make_folder({});
  start_with_menus();
  ASSERT_EQ(dxsystem::KeyHandler, menu::MainMenuKey);
  tap(KEY_DOWN), tap(KEY_DOWN);
  const std::string empty_table = hiscore_rows();
  EXPECT_EQ(empty_table.find("ANN"), std::string::npos);
  tap(KEY_UP), tap(KEY_UP);

  tap(KEY_ENTER);  // Game
  tap(KEY_ENTER);  // the fixture boards
  ASSERT_EQ(screen_state, menu::FIRST_PLAYER_STATE);
  type("ANN");
  tap(KEY_ENTER);  // the player, and level 1 at once
  ASSERT_EQ(dxsystem::KeyHandler, session::GameKey);
  frames(10);
  ASSERT_TRUE(solve_fixture_level(1));
  ASSERT_TRUE(run_tally_to_end());
  const std::uint32_t score = entry(1).scores[0];
  EXPECT_GT(score, 0u);
  tap(KEY_ENTER);  // on to level 2
  frames(10);

  tap(KEY_ESC);  // the pause menu
  while (session::PauseItemAt(session::pause_menu.selection) != session::PauseItem::exit_to_menu) tap(KEY_DOWN);
  tap(KEY_ENTER);
  tap(KEY_LEFT);   // "Yes"
  tap(KEY_ENTER);
  ASSERT_EQ(dxsystem::KeyHandler, menu::MainMenuKey);

  tap(KEY_DOWN), tap(KEY_DOWN);  // Hiscores
  const std::string table = hiscore_rows();
  EXPECT_NE(table, empty_table);
  EXPECT_EQ(table.rfind("1.ANN002" + menu::ZeroPadded(score, 7), 0), 0u) << table;

  tap(KEY_DOWN), tap(KEY_DOWN);  // Quit
  tap(KEY_ENTER);
  tap(KEY_LEFT);
  tap(KEY_ENTER);
  EXPECT_FALSE(dxsystem::running);
  stop();

  assets::ConfigurationRecord saved = assets::DefaultConfiguration();
  assets::OverlayConfiguration(saved, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  EXPECT_EQ(saved.player_count, 1);
  EXPECT_EQ(assets::PlayerName(saved.entry(1, 1)), "ANN");
  EXPECT_EQ(saved.entry(1, 1).scores[0], score);
  EXPECT_EQ(saved.entry(1, 1).level_reached, 2);
  EXPECT_EQ(saved.first_player_prompt, 1);
}

}  // namespace
