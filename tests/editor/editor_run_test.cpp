// A whole editing run on the headless host, keys typed as the keyboard sends them and handled by
// the main loop: a level built with the palette, test-played and solved, saved and the editor
// quit; then the game started in the same process, as the launcher does after the editor, lists
// "User boards" and plays the new level from it to its end, and the score is stored under that
// board.
#include <gtest/gtest.h>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "editor/board_editor.h"
#include "editor/menus.h"
#include "editor/test_play.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/screen.h"
#include "game/menu/board_select.h"
#include "game/menu/main_menu.h"
#include "game/menu/menus.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_list.h"
#include "game/puzzle/rules.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/play_game.h"
#include "game/session/run_game.h"
#include "game/session/tally.h"
#include "platform/system/dx_state.h"
#include "tests/editor/editor_fixture.h"

namespace {

using namespace frontend;

// Two blocks of colour 2 on a floor of walls: the cursor starts on the left one (5, 3), and one
// push to the right joins the pair.
const std::string LEVEL =
    "..........\n..........\n....2.2...\n##########\n..........\n..........\n"
    "..........\n..........\n..........\n..........\n..........\n..........\n";

class EditorRun : public editor_testing::Editor {
 protected:
  // The cursor on (5, 3) holds the block and pushes it one cell right; the rest is the level's.
  static bool push_right(const std::function<bool()>& finished) {
    press(puzzle::KEY_CTRL);
    frames(2);
    if (puzzle::play.holding != 0) return false;
    press(puzzle::KEY_RIGHT);
    const bool moved = frames_until([] { return puzzle::play.cx == 6; }, 200);
    release(puzzle::KEY_RIGHT);
    release(puzzle::KEY_CTRL);
    return moved && frames_until(finished, 6000);
  }
  // In the palette: the arrows to the tool, Enter back to the board.
  static void choose_tool(int column, int row) {
    tap(9);
    while (editor::board_editor.tool_column > column) tap(KEY_LEFT);
    while (editor::board_editor.tool_column < column) tap(KEY_RIGHT);
    while (editor::board_editor.tool_row > row) tap(KEY_UP);
    while (editor::board_editor.tool_row < row) tap(KEY_DOWN);
    tap(KEY_ENTER);
  }
  static void go(int column, int row) {
    while (editor::board_editor.cursor_column < column) tap(KEY_RIGHT);
    while (editor::board_editor.cursor_column > column) tap(KEY_LEFT);
    while (editor::board_editor.cursor_row < row) tap(KEY_DOWN);
    while (editor::board_editor.cursor_row > row) tap(KEY_UP);
  }
};

TEST_F(EditorRun, ALevelBuiltTestedAndSavedIsPlayedFromUserBoards) {
  make_folder();
  start();
  tap(KEY_ENTER);  // New level
  ASSERT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  // The floor: the wall tool, Enter held along row 4.
  choose_tool(0, 0);
  go(1, 4);
  press(KEY_ENTER);
  go(10, 4);
  release(KEY_ENTER);
  // The two blocks: the tool of colour 2 (the palette's third tool).
  choose_tool(2, 0);
  go(7, 3);
  tap(KEY_ENTER);
  go(5, 3);
  tap(KEY_ENTER);
  ASSERT_EQ(editor_testing::LevelText(editor::user_pack, 1), LEVEL);
  tap(KEY_ESC);

  tap_all({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});  // Test level, level 1
  ASSERT_EQ(dxsystem::KeyHandler, editor::TestPlayKey);
  frames(5);
  ASSERT_TRUE(push_right([] { return dxsystem::KeyHandler == editor::ListMenuKey; })) << "test play did not end";

  tap_all({KEY_DOWN, KEY_ENTER, KEY_ENTER});  // Edit level, level 1
  ASSERT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  tap('S');
  tap(KEY_ESC);
  tap_all({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // Quit
  EXPECT_FALSE(dxsystem::running);
  stop();
  EXPECT_EQ(editor_testing::LevelText(saved_pack(), 1), LEVEL);

  // The game, as the launcher starts it after the editor has returned.
  session::ResetSession();
  menu::RegisterMenus();
  session::StartUpGame();
  session::BeginRunGame();
  frames(1);
  ASSERT_EQ(puzzle::pack_list.count, 2);
  EXPECT_EQ(puzzle::pack_list.entries[1].name, "User boards");
  EXPECT_EQ(puzzle::pack_list.entries[1].pack_id, puzzle::USER_PACK_ID);
  tap(KEY_ENTER);  // Game
  ASSERT_EQ(dxsystem::KeyHandler, menu::BoardSelectKey);
  tap(KEY_DOWN);
  tap(KEY_ENTER);  // User boards: the first player's prompt
  for (char c : std::string("ANN")) tap(static_cast<std::uint8_t>(c));
  tap(KEY_ENTER);  // the player, and level 1 at once
  ASSERT_EQ(dxsystem::KeyHandler, session::GameKey);
  EXPECT_EQ(puzzle::loaded_pack.pack_id, puzzle::USER_PACK_ID);
  EXPECT_EQ(puzzle::FormatBoardText(puzzle::TextOfBoard()), LEVEL);
  frames(10);
  ASSERT_TRUE(push_right([] { return dxsystem::FrameHandler == session::TallyFrame; })) << "the level was not finished";
  ASSERT_TRUE(frames_until([] { return session::tally.sequence == 0; }, 4000));
  const std::uint32_t score = assets::configuration.entry(1, 2).scores[0];
  EXPECT_GT(score, 0u);
  dxsystem::running = false;
  session::EndRunGame();
  session::ShutDownGame();
  assets::ConfigurationRecord saved = assets::DefaultConfiguration();
  assets::OverlayConfiguration(saved, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  EXPECT_EQ(saved.entry(1, 2).scores[0], score);
}

}  // namespace
