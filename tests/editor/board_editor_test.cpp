// The board editor on the headless host, driven by scripts of key events as the keyboard sends
// them: painting and erasing while keys are held (on presses and releases alike, before the
// cursor moves), the edges, the tools and the palette, the clear confirmation, "S" and Esc.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "assets/files/game_folder.h"
#include "editor/board_editor.h"
#include "editor/clear_level.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/screen.h"
#include "platform/system/dx_state.h"
#include "tests/editor/editor_fixture.h"

namespace {

using Sounds = std::set<std::string>;

// A board as text from its top rows, each filled out with empty cells (the rows not given are empty).
std::string rows(std::initializer_list<const char*> top) {
  std::string text;
  int n = 0;
  for (const char* r : top) text += (std::string(r) + "..........").substr(0, 10) + "\n", ++n;
  for (; n < 12; ++n) text += "..........\n";
  return text;
}

std::uint32_t key_of(const std::string& name) {
  static const std::map<std::string, std::uint32_t> keys = {
      {"Enter", 13}, {"Space", 32}, {"Ctrl", 17}, {"Tab", 9},   {"Esc", 27},   {"Left", 37},
      {"Up", 38},    {"Right", 39}, {"Down", 40}, {"Joy1", 204}, {"Joy2", 205}, {"JoyRight", 202}};
  const auto k = keys.find(name);
  return k != keys.end() ? k->second : static_cast<std::uint32_t>(name[0]);
}

class BoardEditor : public editor_testing::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    make_folder();
    open_new_level();
  }
  // A first start, and "New level".
  void open_new_level() {
    Editor::SetUp();
    std::filesystem::remove(assets::resolve_name(editor::USER_PACK_FILE));
    start();
    tap(frontend::KEY_DOWN);  // "New level" must come from the Enter's press alone
    tap(frontend::KEY_UP);
    press(frontend::KEY_ENTER);
    release(frontend::KEY_ENTER);
    ASSERT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  }
  // "+Key" presses, "-Key" releases, "Key" taps, "Key*3" taps three times; keys by name or character.
  void run(const std::string& script) {
    std::istringstream in(script);
    for (std::string word; in >> word;) {
      int times = 1;
      if (const auto star = word.find('*'); star != std::string::npos) {
        times = std::stoi(word.substr(star + 1));
        word.resize(star);
      }
      for (int i = 0; i < times; ++i) {
        if (word[0] == '+' && word.size() > 1) press(key_of(word.substr(1)));
        else if (word[0] == '-' && word.size() > 1) release(key_of(word.substr(1)));
        else tap(key_of(word));
      }
    }
  }
  static std::string level() { return editor_testing::LevelText(editor::user_pack, 1); }
};

struct Case {
  const char* name;
  const char* script;
  std::string board;
  int column, row;
};

TEST_F(BoardEditor, PaintingAndErasingAsTheKeysAreHeld) {
  const Case cases[] = {
      {"moving alone paints nothing", "Right*3 Down*2 Left", rows({}), 3, 3},
      {"a tap of Enter paints the cell", "Right Enter", rows({".#"}), 2, 1},
      {"holding Enter paints where the cursor goes", "+Enter Right*3 -Enter Down",
       rows({"####"}), 4, 2},
      // Holding Enter, an arrow's press paints the cell it leaves, its release the cell it reaches.
      {"the arrow's press and release", "3 +Enter +Right", rows({"2"}), 2, 1},
      {"the arrow's release paints where it arrived", "3 +Enter +Right -Right", rows({"22"}), 2, 1},
      {"auto-repeat paints a line", "W +Ctrl +Down +Down +Down -Down -Ctrl",
       rows({"v", "v", "v", "v"}), 1, 4},
      {"joystick button 1 paints too", "Q +Joy1 JoyRight -Joy1", rows({"<<"}), 2, 1},
      {"holding Space empties cells along the way", "+Enter Right*4 -Enter Left*4 +Space Right*2 -Space",
       rows({"...##"}), 3, 1},
      {"holding both paints: paint wins", "5 +Space +Enter Right -Space -Enter", rows({"44"}), 2, 1},
      {"paint released while erasing: the erase key empties again", "5 +Space +Enter Right -Enter", rows({"4"}), 2, 1},
      {"a tool key while painting: the old tool on its press", "+Enter Right +7", rows({"##"}), 2, 1},
      {"and the new one on its release", "+Enter Right +7 -7", rows({"#6"}), 2, 1},
      {"any key's release paints while Enter is held", "2 +Enter -Enter Right 3 +Enter -X -Enter",
       rows({"J2"}), 2, 1},
      {"the cursor stops at the edges, and the outer ring paints like any cell",
       "Left Up 9 +Enter Left Up Right*12 -Enter Down*14", rows({"8888888888"}), 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_new_level();
    run(c.script);
    EXPECT_EQ(level(), c.board);
    EXPECT_EQ(editor::board_editor.cursor_column, c.column);
    EXPECT_EQ(editor::board_editor.cursor_row, c.row);
    stop();
  }
}

TEST_F(BoardEditor, SoundsOfTheBoardAndThePalette) {
  struct Sound {
    const char* script;
    Sounds sounds;
  };
  const Sound cases[] = {
      {"Right", {"curgame"}}, {"Left", {"curgame"}}, {"Left", {}}, {"+Enter", {"curlock"}},
      {"-Enter", {"curlock"}}, {"Space", {"curlock"}}, {"1", {}}, {"Tab", {"curgame"}},
      {"Down", {"curgame"}},  {"Up", {"curgame"}},   {"Up", {}},  {"Right*3", {"curgame"}},
      {"Right", {}},          {"Tab", {"curlock"}},
  };
  for (const Sound& s : cases) {
    SCOPED_TRACE(s.script);
    hush();
    run(s.script);
    EXPECT_EQ(sounded(), s.sounds);
  }
}

TEST_F(BoardEditor, ThePaletteChoosesToolsAndEnterGoesBackWithBothKeysReleased) {
  run("+Space Tab");  // the erase key still held when the palette opens
  EXPECT_EQ(dxsystem::KeyHandler, editor::EditPaletteKey);
  run("Right*5 Down Down Down Left");  // stops at column 3 and row 2
  EXPECT_EQ(editor::board_editor.tool_column, 2);
  EXPECT_EQ(editor::board_editor.tool_row, 2);
  EXPECT_EQ(editor::board_editor.tool_code(), puzzle::CODE_PLATFORM);
  run("6");
  EXPECT_EQ(editor::board_editor.tool_code(), 5);
  run("Enter");
  EXPECT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  EXPECT_FALSE(editor::board_editor.erasing());
  EXPECT_FALSE(editor::board_editor.painting());
  run("-Space Right Enter");
  EXPECT_EQ(level(), rows({".5"}));
}

TEST_F(BoardEditor, TheClearConfirmationOpensOnNoAndOnlyYesEmptiesTheLevel) {
  const std::string drawn = rows({"####", "...2"});
  run("+Enter Right*3 -Enter Down 3 +Enter -Enter");
  ASSERT_EQ(level(), drawn);
  struct Answer {
    const char* script;
    bool cleared;
  };
  for (const Answer& a : {Answer{"C Enter", false}, Answer{"C Esc", false}, Answer{"C Left Right Enter", false},
                          Answer{"C Joy2", false}, Answer{"C Left Enter", true}}) {
    SCOPED_TRACE(a.script);
    run(a.script);
    EXPECT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
    EXPECT_EQ(level(), a.cleared ? rows({}) : drawn);
    EXPECT_EQ(editor::board_editor.cursor_column, 4);  // board mode as it was left
    EXPECT_EQ(editor::board_editor.tool_code(), 2);
  }
  run("C");
  EXPECT_EQ(editor::clear_confirmation.choice, 1);
}

TEST_F(BoardEditor, SWritesThePackAtOnceAndEscDoesNot) {
  run("+Enter Right -Enter");
  const std::string painted = rows({"##"});
  EXPECT_NE(editor_testing::LevelText(saved_pack(), 1), painted);
  EXPECT_EQ(saved_pack().level_count, 0);
  run("S");
  EXPECT_EQ(saved_pack().level_count, 1);
  EXPECT_EQ(saved_pack().pack_id, puzzle::USER_PACK_ID);
  EXPECT_EQ(editor_testing::LevelText(saved_pack(), 1), painted);

  run("Down Enter");
  hush();
  run("Esc");
  EXPECT_EQ(sounded(), Sounds{"menuent"});
  EXPECT_EQ(frontend::screen_state, editor::MAIN_MENU_STATE);
  EXPECT_EQ(editor_testing::LevelText(saved_pack(), 1), painted);  // the last paint is only in memory
  EXPECT_EQ(level(), rows({"##", ".#"}));
  // Back in the same level through the level choice: cursor top left again, the edit kept.
  run("Down Enter Enter");
  EXPECT_EQ(dxsystem::KeyHandler, editor::EditBoardKey);
  EXPECT_EQ(editor::board_editor.cursor_column, 1);
  EXPECT_EQ(level(), rows({"##", ".#"}));
}

}  // namespace
