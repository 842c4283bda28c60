// Screenshots of the editor's screens on a 16-bit screen, compared pixel for pixel with the
// pictures in screens/ (TUMBLIX_UPDATE_SCREENSHOTS=1 writes them anew): the main menu, a help
// page, the level choice, the board with its palette, the clear confirmation, test play and the
// send form.
#include <gtest/gtest.h>

#include "editor/board_editor.h"
#include "editor/menus.h"
#include "editor/send_form.h"
#include "frontend/menu_keys.h"
#include "platform/display/capture.h"
#include "platform/system/dx_state.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/screenshots.h"

namespace {

using namespace frontend;

const std::string SCREENS = std::string(TUMBLIX_SOURCE_DIR) + "/tests/editor/screens/";

const std::vector<std::string> LEVELS = {
    "##########\n#........#\n#..2..3..#\n#..##.##.#\n#........#\n#.J..<...#\n"
    "#........#\n#...v..4.#\n#.3...4..#\n#.##2.####\n#........#\n##########\n",
    "##########\n#........#\n#...5....#\n#...#....#\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#.....5..#\n#........#\n##########\n",
};

class Screens : public editor_testing::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    make_folder();
    write_user_pack(LEVELS);
    start();
  }
  static ::testing::AssertionResult shows(const std::string& name) {
    return testing_support::MatchesScreenshot(dxsystem::back_buffer_picture(), SCREENS + name + ".png");
  }
};

TEST_F(Screens, MainMenuAndHelp) {
  tap(KEY_DOWN);
  EXPECT_TRUE(shows("main_menu"));
  tap_all({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // Help
  EXPECT_TRUE(shows("help"));
}

TEST_F(Screens, LevelChoiceBoardAndClearConfirmation) {
  tap_all({KEY_DOWN, KEY_ENTER});  // Edit level
  EXPECT_TRUE(shows("level_choice"));
  tap(KEY_ENTER);
  tap_all({'4', KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN});
  frames(20);  // the cursor's first animation step draws it
  EXPECT_TRUE(shows("board"));
  tap('C');
  EXPECT_TRUE(shows("clear_level"));
}

TEST_F(Screens, TestPlayAndSendForm) {
  tap_all({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});  // Test level, level 1
  frames(30);
  EXPECT_TRUE(shows("test_play"));
  tap(KEY_ESC);
  tap_all({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});  // Send levels, Go on
  tap(KEY_ENTER);
  for (char c : std::string("ANN LEE")) tap(static_cast<std::uint8_t>(c));
  tap(KEY_ENTER);
  tap_all({KEY_DOWN, KEY_ENTER});
  for (char c : std::string("MY FIRST LEVELS")) tap(static_cast<std::uint8_t>(c));
  EXPECT_TRUE(shows("send_form"));
}

}  // namespace
