// The level panel with the default data set: where it opens, how the arrows step the level
// within what the player has reached and what the pack holds, the lit arrow, the choices with and
// without a stored demo, the user boards' single choice, and what Enter hands over to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/codec/codec.h"
#include "frontend/menu_keys.h"
#include "game/menu/level_select.h"
#include "game/menu/player_table.h"
#include "game/puzzle/pack_record.h"
#include "game/puzzle/demo.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "platform/display/capture.h"
#include "tests/game/menu/game_menu_fixture.h"

namespace {

using frontend::Cue;
using menu_testing::cues;
using menu_testing::repaints;
using namespace frontend;

struct Transfer {
  std::string what;
  std::uint8_t level;
  std::uint32_t pack_id;
};
std::vector<Transfer>& transfers() {
  static std::vector<Transfer> t;
  return t;
}

class LevelPanel : public menu_testing::GameMenuTest {
 protected:
  void prepare_configuration() override {
    // A user pack of two levels (the standard pack's first two, under id 2).
    puzzle::ReadPackFile("data\\lev.dat");
    puzzle::PackRecord user = puzzle::loaded_pack;
    user.pack_id = 2;
    user.level_count = 2;
    folder.write("Data/userpack.dat", assets::PackBytes(puzzle::WritePackRecord(user), assets::TOOL_PACK_LIMITS));
  }
  void SetUp() override {
    GameMenuTest::SetUp();
    transfers().clear();
    session::FetchDemo = [](std::uint8_t level, std::uint32_t id) { transfers().push_back({"fetch", level, id}); };
    menu::SendDemo = [](std::uint8_t level, std::uint32_t id) { transfers().push_back({"send", level, id}); };
    ASSERT_EQ(puzzle::pack_list.count, 2);  // the standard boards and the user boards
    add_players(1);
  }
  void TearDown() override {
    session::FetchDemo = nullptr;
    menu::SendDemo = nullptr;
    GameMenuTest::TearDown();
  }
  // The panel of a player (1 unless said) on a board, who has reached `reached` there.
  void open_panel(std::uint8_t board, std::uint16_t reached, int player = 1) {
    assets::configuration.entry(player, board).level_reached = reached;
    session::current_pack = board;
    assets::current_player = static_cast<std::uint8_t>(player - 1);
    menu::EnterLevelSelect();
    clear_records();
  }
  static std::uint8_t level() { return session::current_level; }
};

// The levels of the staged standard pack.
std::uint16_t standard_levels() {
  puzzle::ReadPackFile("data\\lev.dat");
  return puzzle::loaded_pack.level_count;
}

TEST_F(LevelPanel, OpensOnTheLevelReachedOrTheLastOneWhenAllAreDone) {
  const std::uint16_t last = standard_levels();
  ASSERT_GT(last, 4);
  open_panel(1, 4);
  EXPECT_EQ(level(), 4);
  EXPECT_EQ(puzzle::loaded_pack.level_count, last);
  open_panel(1, static_cast<std::uint16_t>(last + 1));  // every level done
  EXPECT_EQ(level(), last);
  open_panel(1, 1);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(menu::level_panel.focus, menu::FOCUS_CHOICES);
  EXPECT_EQ(menu::level_panel.choice, menu::CHOICE_PLAY);
}

// Keys pressed (no release between them, as a held key repeats) on a panel opened on a level.
struct ArrowCase {
  const char* name;
  std::uint16_t reached;
  std::vector<std::uint32_t> keys;
  std::uint8_t level_after;
  std::uint8_t focus_after;
  std::vector<Cue> cues;
};

TEST_F(LevelPanel, Arrows) {
  using namespace menu;
  const std::uint16_t last = standard_levels();
  const ArrowCase cases[] = {
      {"Left lights the arrow and steps down", 5, {KEY_LEFT}, 4, FOCUS_MINUS, {Cue::cursor, Cue::confirm}},
      {"held Left steps down to 1 and stops", 3, {KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT}, 1, FOCUS_MINUS,
       {Cue::cursor, Cue::confirm, Cue::confirm}},
      {"keypad minus is Left", 3, {KEY_KEYPAD_MINUS}, 2, FOCUS_MINUS, {Cue::cursor, Cue::confirm}},
      {"Left on level 1 only lights the arrow", 1, {JOY_LEFT}, 1, FOCUS_MINUS, {Cue::cursor}},
      {"Right stops at the level reached", 4, {KEY_RIGHT, KEY_RIGHT}, 4, FOCUS_PLUS, {Cue::cursor}},
      {"Right stops at the pack's last level", static_cast<std::uint16_t>(last + 1), {KEY_RIGHT},
       static_cast<std::uint8_t>(last), FOCUS_PLUS, {Cue::cursor}},
      {"Right from the left arrow first centres", 5, {KEY_LEFT, KEY_RIGHT}, 4, FOCUS_CHOICES,
       {Cue::cursor, Cue::confirm, Cue::cursor}},
      {"Left then Right twice steps back up", 5, {KEY_LEFT, KEY_RIGHT, KEY_KEYPAD_PLUS}, 5, FOCUS_PLUS,
       {Cue::cursor, Cue::confirm, Cue::cursor, Cue::cursor, Cue::confirm}},
  };
  for (const ArrowCase& c : cases) {
    open_panel(1, c.reached);
    for (std::uint32_t key : c.keys) dxsystem::KeyHandler(key, 0);
    EXPECT_EQ(level(), c.level_after) << c.name;
    EXPECT_EQ(level_panel.focus, c.focus_after) << c.name;
    EXPECT_EQ(cues(), c.cues) << c.name;
  }
}

TEST_F(LevelPanel, TheLitArrowGoesOutWhenTheKeyIsReleased) {
  open_panel(1, 3);
  frames(80);  // the cursor's animation round again at frame 0
  const auto before = dxsystem::back_buffer_picture();
  dxsystem::KeyHandler(KEY_RIGHT, 0);
  EXPECT_EQ(menu::level_panel.focus, menu::FOCUS_PLUS);
  EXPECT_NE(dxsystem::back_buffer_picture(), before);
  dxsystem::KeyHandler(KEY_RIGHT, 1);
  EXPECT_EQ(menu::level_panel.focus, menu::FOCUS_CHOICES);
  frames(80);
  EXPECT_EQ(dxsystem::back_buffer_picture(), before);
}

// Up and Down among the choices, with and without a stored demo.
struct ChoiceCase {
  const char* name;
  bool demo;
  std::uint8_t choice;
  std::uint32_t key;
  std::uint8_t up;
  std::uint8_t choice_after;
  bool sound;
};

TEST_F(LevelPanel, Choices) {
  using namespace menu;
  const ChoiceCase cases[] = {
      {"without a demo Down reaches Get demo", false, CHOICE_PLAY, KEY_DOWN, 0, CHOICE_VIEW_OR_GET, true},
      {"without a demo Down stops at Get demo", false, CHOICE_VIEW_OR_GET, KEY_DOWN, 0, CHOICE_VIEW_OR_GET, false},
      {"with a demo Down reaches Send demo", true, CHOICE_GET, JOY_DOWN, 0, CHOICE_SEND, true},
      {"with a demo Down stops at Send demo", true, CHOICE_SEND, KEY_DOWN, 0, CHOICE_SEND, false},
      {"Up moves up", true, CHOICE_SEND, KEY_UP, 0, CHOICE_GET, true},
      {"Up on Play level is silent", false, CHOICE_PLAY, JOY_UP, 0, CHOICE_PLAY, false},
      {"a release never moves", true, CHOICE_PLAY, KEY_DOWN, 1, CHOICE_PLAY, false},
  };
  for (const ChoiceCase& c : cases) {
    open_panel(1, 3);
    session::demo_available = c.demo;
    level_panel.choice = c.choice;
    dxsystem::KeyHandler(c.key, c.up);
    EXPECT_EQ(level_panel.choice, c.choice_after) << c.name;
    EXPECT_EQ(cues(), c.sound ? std::vector<Cue>{Cue::cursor} : std::vector<Cue>{}) << c.name;
    EXPECT_EQ(repaints(), 0) << c.name;  // only the panel is drawn again
  }
}

// The best player's line is centred by its measure, and the pen advances a pixel further per
// character than that: a long name of wide letters reached over the well's right edge.
TEST_F(LevelPanel, TheBestPlayersLineStaysInsideTheWell) {
  const auto panel_with_best = [this](const std::string& name) {
    assets::SetPlayerName(assets::configuration.entry(1, 1), name);
    open_panel(1, 3);
    return dxsystem::back_buffer_picture();
  };
  const dxsystem::host::RgbImage empty = panel_with_best("");
  for (const char* name : {"WWWWWWWWWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMMMMMMMMM", "MAXIMILIAN OF TUMBLEWOOD"}) {
    const dxsystem::host::RgbImage shot = panel_with_best(name);
    int inked = 0;  // pixels right of the line's box (545 + 183) that the name changed
    for (int y = 226; y < 256; ++y)
      for (int x = 729; x < 745; ++x)
        for (int c = 0; c < 3; ++c) {
          const auto i = static_cast<std::size_t>((y * shot.width + x) * 3 + c);
          inked += shot.rgb[i] != empty.rgb[i] ? 1 : 0;
        }
    EXPECT_EQ(inked, 0) << name;
  }
}

TEST_F(LevelPanel, TheUserBoardsOfferOnlyPlayLevel) {
  open_panel(2, 2);
  EXPECT_EQ(puzzle::loaded_pack.pack_id, 2u);
  EXPECT_EQ(level(), 2);
  press(KEY_DOWN);
  press(JOY_DOWN);
  EXPECT_EQ(menu::level_panel.choice, menu::CHOICE_PLAY);
  EXPECT_TRUE(cues().empty());
}

TEST_F(LevelPanel, GetAndSendDemoHandTheLevelAndThePackIdToTheTransfers) {
  open_panel(1, 3);
  session::view_return_point = session::VIEW_RETURN_NONE;
  press(KEY_DOWN);
  press(KEY_ENTER);  // "Get demo" without a demo
  ASSERT_EQ(transfers().size(), 1u);
  EXPECT_EQ(transfers()[0].what, "fetch");
  EXPECT_EQ(transfers()[0].level, 3);
  EXPECT_EQ(transfers()[0].pack_id, 1u);
  EXPECT_EQ(session::view_return_point, session::VIEW_RETURN_LEVEL_SELECTION);
  session::demo_available = true;
  menu::level_panel.choice = menu::CHOICE_GET;
  press(KEY_ENTER);
  menu::level_panel.choice = menu::CHOICE_SEND;
  press(JOY_BUTTON_1);
  ASSERT_EQ(transfers().size(), 3u);
  EXPECT_EQ(transfers()[1].what, "fetch");
  EXPECT_EQ(transfers()[2].what, "send");
}

TEST_F(LevelPanel, TheReturnAfterADemoShowsThePanelAgainFromItsFirstChoice) {
  open_panel(1, 5);
  press(KEY_DOWN);
  dxsystem::KeyHandler(KEY_LEFT, 0);
  menu::ReturnToLevelSelection();
  EXPECT_EQ(screen_state, menu::LEVEL_STATE);
  EXPECT_EQ(menu::level_panel.focus, menu::FOCUS_CHOICES);
  EXPECT_EQ(menu::level_panel.choice, menu::CHOICE_PLAY);
  EXPECT_EQ(menu::level_panel.cursor.frame, 0);
  EXPECT_EQ(level(), 4);
  EXPECT_EQ(dxsystem::KeyHandler, menu::LevelSelectKey);
}

TEST_F(LevelPanel, PlayLevelStartsTheGameOnThePanelsLevel) {
  open_panel(1, 3);
  dxsystem::KeyHandler(KEY_LEFT, 0);
  press(KEY_ENTER);
  EXPECT_EQ(dxsystem::KeyHandler, session::GameKey);
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(puzzle::loaded_pack.pack_id, 1u);
}

TEST_F(LevelPanel, AStoredDemoIsOfferedViewedAndLeftBackToThePanelOfItsPlayer) {
  add_players(1);  // a second player, P1 again, in row 2
  puzzle::DemoRecord demo{};
  ASSERT_TRUE(puzzle::SaveDemo(demo, "P1", 450, 2, 1));
  open_panel(1, 2, 2);
  ASSERT_EQ(level(), 2);
  ASSERT_TRUE(session::demo_available);
  for (int i = 0; i < 4; ++i) press(KEY_DOWN);
  EXPECT_EQ(menu::level_panel.choice, menu::CHOICE_SEND);
  menu::level_panel.choice = menu::CHOICE_VIEW_OR_GET;
  press(KEY_ENTER);
  EXPECT_EQ(dxsystem::KeyHandler, session::DemoViewKey);
  EXPECT_EQ(session::view_return_point, session::VIEW_RETURN_LEVEL_SELECTION);
  frames(30);
  press(KEY_SPACE);  // any key ends the view
  EXPECT_EQ(dxsystem::KeyHandler, menu::LevelSelectKey);
  EXPECT_EQ(screen_state, menu::LEVEL_STATE);
  EXPECT_EQ(assets::current_player, 1);
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(menu::level_panel.choice, menu::CHOICE_PLAY);
  EXPECT_TRUE(session::demo_available);
}

}  // namespace
