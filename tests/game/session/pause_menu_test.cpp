// The pause menu and its confirmation box, through the real loop: the items each pack offers,
// moving and choosing, the box's default and keys, and what each choice leads to.
#include <gtest/gtest.h>

#include "game/board_screen/particles.h"
#include "game/puzzle/board.h"
#include "game/puzzle/demo.h"
#include "game/session/clock.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/session/pause_menu.h"
#include "game/session/tally.h"
#include "platform/host/window_headless.h"
#include "platform/music/music.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using dxsystem::VK_DOWN;
using dxsystem::VK_ESCAPE;
using dxsystem::VK_LEFT;
using dxsystem::VK_RETURN;
using dxsystem::VK_RIGHT;
using dxsystem::VK_SPACE;
using dxsystem::VK_UP;
using session::pause_menu;
using session::PauseItem;
using session_testing::Session;

// Reads the open menu as the player sees it, from the first position to the last. last_index is
// inclusive, so a value of 3 yields four texts. Positions go through PauseItemAt because the same
// position can hold different items, depending on the pack and on whether the level has a demo.
std::vector<std::string> items() {
  std::vector<std::string> out;
  for (std::uint16_t i = 0; i <= pause_menu.last_index; ++i)
    out.emplace_back(session::PauseItemText(session::PauseItemAt(i)));
  return out;
}

// The demo flag decides whether a demo file for level 1 is written before the session starts, and
// the items are the expected texts from top to bottom.
struct ItemsCase {
  const char* name;
  std::uint8_t pack;
  bool demo;
  std::vector<std::string> items;
};

TEST_F(Session, EachPackOffersItsItems) {
  const ItemsCase cases[] = {
      {"the user pack never offers demos", 2, true, {"Continue game", "Restart level", "Exit to menu", "Leave game"}},
      {"a level without a demo can fetch one",
       1,
       false,
       {"Continue game", "Restart level", "Get demo", "Exit to menu", "Leave game"}},
      {"a level with a demo can show it",
       1,
       true,
       {"Continue game", "Restart level", "Get demo", "View demo", "Exit to menu", "Leave game"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_folder({{"Ann"}}, false, 16, true);
    // The file is in place before start(), so the menu finds it when it opens. In the standard
    // pack it adds one line: five items become six, with "View demo" at index 3 and "Get demo"
    // still there.
    if (c.demo) write_demo(1, session_testing::LEVEL_1_SOLUTION);
    start(true, c.pack);
    frames(200);
    // The clock is read just before Esc and must show the same second 400 frames later, however
    // long the menu stays open.
    const std::uint32_t t = dxsystem::seconds_counter;
    tap(VK_ESCAPE);
    EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PAUSE);
    EXPECT_EQ(items(), c.items);
    frames(400);
    EXPECT_EQ(dxsystem::seconds_counter, t) << "the clock stands while the menu is open";
    stop();
  }
}

TEST_F(Session, MovingThroughTheMenuStopsAtItsEnds) {
  make_folder({{"Ann"}});
  start();
  tap(VK_ESCAPE);
  hush();
  // All ten key messages are queued before a single call runs the loop, and those after the first
  // are marked as repeats. Level 1 has no demo here, so there are five items: four messages move
  // the selection from 0 to 4 and the other six change nothing.
  for (int i = 0; i < 10; ++i) dxsystem::host::headless::press_key(VK_DOWN, i > 0);
  frames();
  EXPECT_EQ(pause_menu.selection, 4) << "a held arrow's repeats move one item each, to the last";
  EXPECT_TRUE(heard(dxsystem::sfx_curmenu));
  press(VK_DOWN);
  EXPECT_FALSE(heard(dxsystem::sfx_curmenu)) << "nothing to move to";
  // The way back up consists of repeats alone, with no fresh press first. Four of them take the
  // selection from 4 to 0 and the rest stop there.
  for (int i = 0; i < 10; ++i) dxsystem::host::headless::press_key(VK_UP, true);
  release(VK_UP);
  frames();
  EXPECT_EQ(pause_menu.selection, 0);
  stop();
}

TEST_F(Session, TheBoxOpensOnNo) {
  make_folder({{"Ann"}});
  start();
  tap(VK_ESCAPE);
  tap(VK_DOWN);
  tap(VK_RETURN);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_CONFIRM);
  EXPECT_EQ(session::confirm_box.message, "Restart Level");
  // Button 1 is No and button 0, to its left, is Yes. Opening on No means that a second Enter by
  // habit does not throw the level away.
  EXPECT_EQ(session::confirm_box.button, 1);
  tap(VK_RETURN);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PAUSE) << "Enter on No goes back";
  EXPECT_EQ(dxsystem::FrameHandler, session::PauseFrame);
  // Coming back through No puts the selection at the top again, so the single Down that follows
  // lands on the restart item once more.
  EXPECT_EQ(pause_menu.selection, 0);

  tap(VK_DOWN);
  tap(VK_SPACE);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_CONFIRM) << "Space chooses in the menu";
  // Space is tried with Yes selected, where accepting it would restart the level and leave the
  // box. On No the check would be weaker, since choosing No only goes back to the menu.
  tap(VK_LEFT);
  EXPECT_EQ(session::confirm_box.button, 0);
  tap(VK_SPACE);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_CONFIRM) << "but does nothing in the box";
  tap(VK_RIGHT);
  tap(VK_ESCAPE);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PAUSE);
  // Esc closes one layer at a time: the first closes the box, this one closes the menu and resumes
  // play.
  tap(VK_ESCAPE);
  EXPECT_EQ(dxsystem::FrameHandler, session::GameFrame) << "Esc resumes";
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PLAYING);
  stop();
}

TEST_F(Session, ContinueResumesTheRemovalPhaseWhereItStopped) {
  make_folder({{"Ann"}});
  start();
  ASSERT_TRUE(push(dxsystem::VK_RIGHT));
  frames(3);
  // Three frames after the push the blocks are still being removed. Without this check the test
  // could pause on a quiet board and prove nothing about the phase.
  ASSERT_TRUE(puzzle::play.removal_phase);
  // These are copies and not references, so they keep the state at the pause while the game's own
  // variables are free to change.
  const auto board = puzzle::board.cells;
  const auto particles = board_screen::particles;
  const std::uint16_t count = board_screen::particle_count;
  const std::uint32_t frame = puzzle::frame_counter, t = dxsystem::seconds_counter;
  tap(VK_ESCAPE);
  frames(300);
  // The key is only pressed here and released after the checks, so the state is compared right
  // after the resume. The frame counter must still be the one from the pause.
  press(VK_RETURN);
  EXPECT_EQ(dxsystem::FrameHandler, session::GameFrame);
  EXPECT_TRUE(puzzle::play.removal_phase);
  EXPECT_EQ(board_screen::particle_count, count);
  // Only the first count entries are compared, as the array may hold unused ones behind them.
  EXPECT_TRUE(std::equal(particles.begin(), particles.begin() + count, board_screen::particles.begin()));
  EXPECT_EQ(puzzle::board.cells, board);
  EXPECT_EQ(puzzle::frame_counter, frame);
  EXPECT_EQ(dxsystem::seconds_counter, t);
  release(VK_RETURN);
  // No other key is sent, so the one push has already solved the level. The removal only has to
  // run out for the tally to begin.
  EXPECT_TRUE(frames_until([] { return dxsystem::FrameHandler == session::TallyFrame; }, 2000))
      << "the phase goes on to its end and the level's";
  stop();
}

// check is a plain function pointer, so its lambdas cannot capture anything. They reach their
// results through globals, static members and the static list in the test.
struct ChoiceCase {
  const char* name;
  int downs;  // from the top of the five items of a level without a demo
  void (*check)(Session& test);
};

TEST_F(Session, EachChoiceOfTheMenu) {
  // Being static, the list can be used by the lambdas without a capture, but it also outlives each
  // case and has to be cleared at the start of the next.
  static std::vector<std::pair<std::uint8_t, std::uint32_t>> fetched;
  const ChoiceCase cases[] = {
      {"restart: score 0, a fresh clock, the level as it began", 1,
       [](Session&) {
         EXPECT_EQ(dxsystem::FrameHandler, session::GameFrame);
         EXPECT_EQ(puzzle::play.level_score, 0u);
         EXPECT_EQ(dxsystem::seconds_counter, 0u);
         EXPECT_TRUE(dxsystem::timer_counting);
         EXPECT_EQ(puzzle::board.block_counts[2], 2);
         EXPECT_EQ(puzzle::board.block_counts[3], 2);
         EXPECT_EQ(puzzle::recording_demo.event_count, 0u);
       }},
      {"get demo: the download of this level, back to the pause menu after it", 2,
       [](Session&) {
         // Exactly one download is expected, for level 3 of pack 1, which shows that the request
         // follows the current level and not the first one.
         EXPECT_EQ(fetched, (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{3, 1}}));
         EXPECT_EQ(session::view_return_point, session::VIEW_RETURN_PAUSE_MENU);
       }},
      {"exit to menu: the main menu with its music", 3,
       [](Session&) {
         EXPECT_EQ(Session::main_menu_entries, 2);
         EXPECT_EQ(dxsystem::music_state().index, 0);
       }},
      {"leave: the main loop ends", 4, [](Session&) { EXPECT_FALSE(dxsystem::running); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fetched.clear();
    make_folder({{"Ann"}});
    start();
    // LoadCurrentLevel works from current_level, so the number is set first and the level is
    // started last.
    session::current_level = 3;
    session::LoadCurrentLevel();
    session::StartLevel();
    session::EnterMainMenu = [] { ++Session::main_menu_entries; };
    session::FetchDemo = [](std::uint8_t level, std::uint32_t pack) { fetched.emplace_back(level, pack); };
    ASSERT_TRUE(push(VK_RIGHT));
    // One push earns 200 of the 400 points of level 3, so the level is still being played and the
    // restart has a score to clear. Waiting for the removal to end lets the full 200 be counted
    // before Esc.
    ASSERT_TRUE(frames_until([] { return puzzle::play.level_score > 0 && !puzzle::play.removal_phase; }, 2000));
    ASSERT_EQ(puzzle::play.level_score, 200u);
    tap(VK_ESCAPE);
    for (int i = 0; i < c.downs; ++i) tap(VK_DOWN);
    tap(VK_RETURN);
    // The loop serves choices that ask first and choices that act at once. If the box is open it
    // stands on No, so Left is needed before Enter.
    if (session::sub_screen == session::SUB_SCREEN_CONFIRM) {
      tap(VK_LEFT);
      tap(VK_RETURN);
    }
    c.check(*this);
    stop();
  }
}

TEST_F(Session, AViewedDemoReturnsToThePauseMenuAndRestartsTheLevel) {
  make_folder({{"Ann"}, {"Bob", 3, {500, 500}}});
  write_demo(1, session_testing::LEVEL_1_SOLUTION);
  start();
  // The player must not be the first one beforehand, or the later check that the demo switches to
  // player 0 would show nothing.
  ASSERT_NE(assets::current_player, 0) << "Bob leads the ranking";
  frames(300);
  tap(VK_ESCAPE);
  // With a demo stored, three steps down from "Continue game" reach "View demo". Without one,
  // index 3 would be "Exit to menu", hence the assertion before Enter.
  for (int i = 0; i < 3; ++i) tap(VK_DOWN);
  ASSERT_EQ(session::PauseItemAt(pause_menu.selection), PauseItem::view_demo);
  tap(VK_RETURN);
  EXPECT_EQ(session::confirm_box.message, "Level will be restarted");
  tap(VK_LEFT);
  tap(VK_RETURN);
  EXPECT_EQ(session::demo_mode, 1);
  EXPECT_EQ(session::view_flag, 1);
  EXPECT_EQ(dxsystem::KeyHandler, session::DemoViewKey);
  EXPECT_EQ(assets::current_player, 0) << "a demo plays as the first player";

  // No key is pressed, so it is the end of the demo itself that leads back to the pause menu.
  ASSERT_TRUE(frames_until([] { return dxsystem::FrameHandler == session::PauseFrame; }, 3000));
  EXPECT_EQ(session::demo_mode, 0);
  EXPECT_EQ(session::view_flag, 0);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PAUSE);
  EXPECT_EQ(pause_menu.selection, 3) << "the menu keeps its selection";
  EXPECT_EQ(puzzle::board.block_counts[2], 2) << "the level starts again";
  EXPECT_EQ(puzzle::play.level_score, 0u);
  // The 300 frames played before the demo must not count any more. One second is allowed for, and
  // the value then has to hold still until Esc resumes the game.
  EXPECT_LE(dxsystem::seconds_counter, 1u);
  const std::uint32_t t = dxsystem::seconds_counter;
  frames(400);
  EXPECT_EQ(dxsystem::seconds_counter, t) << "the fresh clock waits behind the menu";
  tap(VK_ESCAPE);
  frames(400);
  EXPECT_GT(dxsystem::seconds_counter, t) << "and runs from the resume";
  stop();
}

}  // namespace
