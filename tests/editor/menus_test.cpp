// The editor's entry and menus on the headless host: the first start's files, the main menu's
// items with an empty, a full and a small pack, the level choice's steps and bounds, the help and
// send-levels screens, quitting and closing the window (both save), and the refusal to start while
// the game runs, with a second real process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "editor/board_editor.h"
#include "editor/editor_core.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/level_choice.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/test_play.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/screen.h"
#include "platform/host/instance_endpoint.h"
#include "platform/host/window_headless.h"
#include "platform/system/dx_state.h"
#include "tests/editor/editor_fixture.h"

namespace {

using namespace frontend;
using Sounds = std::set<std::string>;

const std::string EMPTY_LEVEL =
    "..........\n..........\n..........\n..........\n..........\n..........\n"
    "..........\n..........\n..........\n..........\n..........\n..........\n";
const std::string SMALL_LEVEL =
    "##########\n#........#\n#...2.2..#\n##########\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n";

class Menus : public editor_testing::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    make_folder();
  }
  // Starts on a pack of `count` copies of the small level.
  void start_with_levels(int count) {
    write_user_pack(std::vector<std::string>(static_cast<std::size_t>(count), SMALL_LEVEL));
    start();
  }
  // Enter on a main-menu item, what sounded with its press.
  Sounds choose(std::uint8_t item) {
    while (editor::main_selection < item) tap(KEY_DOWN);
    while (editor::main_selection > item) tap(KEY_UP);
    hush();
    press(KEY_ENTER);
    const Sounds s = sounded();
    frames();
    release(KEY_ENTER);
    return s;
  }
  static bool in_main_menu() { return screen_state == editor::MAIN_MENU_STATE && dxsystem::KeyHandler == editor::ListMenuKey; }
};

TEST_F(Menus, TheFirstStartCreatesAnEmptyPackAndTheSettingsAndEditAndTestDoNothing) {
  start();
  ASSERT_TRUE(assets::file_exists(editor::USER_PACK_FILE));
  const puzzle::PackRecord pack = saved_pack();
  EXPECT_EQ(pack.level_count, 0);
  EXPECT_EQ(pack.pack_id, 0u);
  for (int level = 1; level <= puzzle::PACK_LEVELS; ++level) ASSERT_EQ(editor_testing::LevelText(pack, level), EMPTY_LEVEL) << level;
  ASSERT_TRUE(assets::file_exists(editor::EDITOR_SETTINGS_FILE));
  // Written before any mode is set, while the platform is windowed; the volumes are full.
  editor::EditorSettings written;
  editor::OverlayEditorSettings(written, assets::UnpackBuffer(assets::read_game_file(editor::EDITOR_SETTINGS_FILE)));
  EXPECT_EQ(written, (editor::EditorSettings{1, 0, 99, 99}));
  EXPECT_TRUE(dxsystem::win_fs);

  for (std::uint8_t item : {editor::ITEM_EDIT_LEVEL, editor::ITEM_TEST_LEVEL}) {
    EXPECT_EQ(choose(item), Sounds{"menuent"});
    EXPECT_TRUE(in_main_menu());
    EXPECT_EQ(editor::main_selection, item);
  }
}

TEST_F(Menus, NewLevelOpensAnEmptyBoardAtTheTopLeftWithTheWallAndDoesNothingWhenThePackIsFull) {
  // A leftover in the slot after the last level must not show in the new one.
  std::vector<std::string> levels(3, SMALL_LEVEL);
  write_user_pack(levels);
  puzzle::PackRecord pack = editor_testing::Editor::saved_pack();
  pack.level_count = 2;
  assets::write_game_file(editor::USER_PACK_FILE, assets::PackBytes(puzzle::WritePackRecord(pack)));
  start();
  EXPECT_EQ(choose(editor::ITEM_NEW_LEVEL), Sounds{"menuent"});
  EXPECT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  EXPECT_EQ(editor::user_pack.level_count, 3);
  EXPECT_EQ(editor::edited_level, 3u);
  EXPECT_EQ(editor_testing::LevelText(editor::user_pack, 3), EMPTY_LEVEL);
  EXPECT_EQ(editor::board_editor.cursor_column, 1);
  EXPECT_EQ(editor::board_editor.cursor_row, 1);
  EXPECT_EQ(editor::board_editor.tool_code(), puzzle::CODE_WALL);
  tap(KEY_ESC);
  EXPECT_TRUE(in_main_menu());

  editor::user_pack.level_count = 200;
  const puzzle::PackRecord before = editor::user_pack;
  EXPECT_EQ(choose(editor::ITEM_NEW_LEVEL), Sounds{"menuent"});
  EXPECT_TRUE(in_main_menu());
  EXPECT_EQ(editor::user_pack, before);
}

// The level choice with three levels: what each key event leaves (the level and the cursor's
// place) and what sounds with it.
TEST_F(Menus, TheLevelChoiceStepsOneLevelAPressWithinTheLevelsAndAReleaseRecentresTheCursor) {
  start_with_levels(3);
  EXPECT_EQ(editor::level_choice_focus, 0);  // as every run starts
  choose(editor::ITEM_EDIT_LEVEL);            // the Enter's release recentres the cursor
  ASSERT_EQ(dxsystem::KeyHandler, editor::LevelChoiceKey);
  struct Step {
    std::uint32_t key;
    bool up;
    int level, focus;
    Sounds sounds;
  };
  const Step steps[] = {
      {KEY_RIGHT, false, 2, 2, {"curmenu", "menuent"}},
      {KEY_RIGHT, true, 2, 1, {}},
      {KEY_RIGHT, false, 3, 2, {"curmenu", "menuent"}},
      {KEY_RIGHT, true, 3, 1, {}},
      {KEY_RIGHT, false, 3, 2, {"curmenu"}},  // the last level: only the cursor moves
      {KEY_RIGHT, false, 3, 2, {}},           // held: nothing more
      {KEY_RIGHT, true, 3, 1, {}},
      {KEY_KEYPAD_MINUS, false, 2, 0, {"curmenu", "menuent"}},
      {KEY_KEYPAD_MINUS, false, 1, 0, {"menuent"}},  // held at the left: the level goes on down
      {KEY_KEYPAD_MINUS, false, 1, 0, {}},           // and stops at 1
      {KEY_SPACE, true, 1, 1, {}},                    // any release recentres
      {JOY_RIGHT, false, 2, 2, {"curmenu", "menuent"}},
      {JOY_LEFT, false, 2, 1, {"curmenu"}},  // from "+" the first step left only moves the cursor
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + (s.up ? " up" : " down") + " to level " + std::to_string(s.level));
    hush();
    if (s.up) release(s.key); else press(s.key);
    EXPECT_EQ(editor::selected_level, s.level);
    EXPECT_EQ(editor::level_choice_focus, s.focus);
    EXPECT_EQ(sounded(), s.sounds);
  }
}

TEST_F(Menus, EnterInTheLevelChoiceEditsOrTestsTheLevelAndEscReturns) {
  start_with_levels(3);
  choose(editor::ITEM_EDIT_LEVEL);
  tap(KEY_RIGHT);
  tap(KEY_ESC);
  EXPECT_TRUE(in_main_menu());
  EXPECT_EQ(editor::main_selection, editor::ITEM_EDIT_LEVEL);

  choose(editor::ITEM_EDIT_LEVEL);  // the level stays chosen between visits
  EXPECT_EQ(editor::selected_level, 2);
  tap(KEY_ENTER);
  EXPECT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  EXPECT_EQ(editor::edited_level, 2u);
  tap(KEY_ESC);

  choose(editor::ITEM_TEST_LEVEL);
  EXPECT_EQ(screen_state, editor::LEVEL_CHOICE_STATE);
  tap(KEY_RIGHT);
  hush();
  tap(KEY_ENTER);
  EXPECT_EQ(dxsystem::KeyHandler, editor::TestPlayKey);
  EXPECT_EQ(editor::tested_level, 3);
  EXPECT_EQ(sounded(), Sounds{"ready"});
}

TEST_F(Menus, HelpTurnsItsFourPagesAndTheSendLevelsScreenGoesOnOrBack) {
  start();
  choose(editor::ITEM_HELP);
  EXPECT_EQ(screen_state, editor::HELP_STATE);
  for (int page : {1, 2, 3, 0, 1}) {
    tap(KEY_ENTER);
    EXPECT_EQ(editor::help_page, page);
  }
  hush();
  tap(KEY_DOWN);
  EXPECT_EQ(sounded(), Sounds{"curmenu"});
  tap(KEY_DOWN);  // the last item already
  EXPECT_EQ(editor::help_selection, 1);
  tap(KEY_ENTER);
  EXPECT_TRUE(in_main_menu());
  EXPECT_EQ(editor::main_selection, editor::ITEM_HELP);
  choose(editor::ITEM_HELP);
  EXPECT_EQ(editor::help_page, 0);
  hush();
  tap(KEY_ESC);
  EXPECT_TRUE(in_main_menu());
  EXPECT_EQ(sounded(), Sounds{});
  tap(JOY_BUTTON_2);  // the main menu has no Esc
  EXPECT_TRUE(in_main_menu());

  choose(editor::ITEM_SEND_LEVELS);
  EXPECT_EQ(screen_state, editor::SEND_LEVELS_STATE);
  tap(KEY_DOWN);
  tap(KEY_ENTER);
  EXPECT_TRUE(in_main_menu());
  choose(editor::ITEM_SEND_LEVELS);
  EXPECT_EQ(editor::send_levels_selection, 0);
  tap(KEY_ENTER);
  EXPECT_EQ(screen_state, editor::SEND_FORM_STATE);
}

TEST_F(Menus, QuitAndClosingTheWindowBothSaveTheLevelsAndSettings) {
  for (bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "closed");
    Editor::SetUp();
    start_with_levels(1);
    editor::user_pack.set_code(5, 5, 1, 7);  // as if painted
    if (quit) {
      choose(editor::ITEM_QUIT);
    } else {
      dxsystem::host::headless::close();
      frames(1);
    }
    EXPECT_FALSE(dxsystem::running);
    EXPECT_EQ(saved_pack().code(5, 5, 1), puzzle::CODE_EMPTY);  // not yet: the loop has not ended
    stop();
    EXPECT_EQ(saved_pack().code(5, 5, 1), 7);
    EXPECT_EQ(saved_pack().pack_id, puzzle::USER_PACK_ID);
    EXPECT_TRUE(assets::file_exists(editor::EDITOR_SETTINGS_FILE));
  }
}

TEST_F(Menus, TheSettingsChooseTheWindowModeAndVolumesBeyondTheRangeAreTakenAsFull) {
  const std::uint8_t settings[6] = {0, 0, 250, 0, 40, 0};  // full screen, effects 250, music 40
  assets::write_game_file(editor::EDITOR_SETTINGS_FILE, assets::PackBytes(settings));
  start();
  EXPECT_FALSE(dxsystem::win_fs);
  EXPECT_EQ(editor::settings, (editor::EditorSettings{0, 0, 99, 40}));
  stop();
  editor::EditorSettings written;
  editor::OverlayEditorSettings(written, assets::UnpackBuffer(assets::read_game_file(editor::EDITOR_SETTINGS_FILE)));
  EXPECT_EQ(written, (editor::EditorSettings{0, 0, 99, 40}));
}

// While the game runs (its window announced through the per-user endpoint, as the game's window
// does), a second process starting the editor brings the game forward and ends with exit code 1
// before it writes anything; the editor's own window is not what the check looks for.
TEST_F(Menus, TheEditorRefusesToStartWhileTheGameRuns) {
  namespace instance = dxsystem::host::instance;
  std::string runtime = (std::filesystem::temp_directory_path() / "tumblix-run-XXXXXX").string();
  ASSERT_NE(::mkdtemp(runtime.data()), nullptr);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const auto start_editor = [] {
    const pid_t child = ::fork();
    if (child == 0) {
      dxsystem::host::headless::use_real_endpoints(true);
      editor::StartUpEditor();  // ends the process with 1 when the game runs
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  for (const char* other : {"Tumblix", "Editor"}) {
    SCOPED_TRACE(other);
    ASSERT_TRUE(instance::announce(other, other));
    const bool game = std::string(other) == "Tumblix";
    EXPECT_EQ(start_editor(), game ? 1 : 0);
    EXPECT_EQ(instance::take_front_request(), game);
    EXPECT_EQ(assets::file_exists("Data\\bootlog.txt"), !game);
    EXPECT_EQ(assets::file_exists(editor::EDITOR_SETTINGS_FILE), !game);
    instance::withdraw();
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(runtime);
}

}  // namespace
