// Demo view and attract mode in the game screen: both replay the recorded game exactly, frame for
// frame; what ends them and where they return.
#include <gtest/gtest.h>

#include "assets/config/configuration.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/replay.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/session/tally.h"
#include "platform/host/window_headless.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using session_testing::Session;

// The rules' state after every board step, while the frame slot holds `recording_frame`. A
// removal phase lasts as long as its particles, which are random, so a replay spends its own
// number of frames in it; the board stands still meanwhile and the frame counter with it. What
// must match is the board after each step: the first frame of each frame counter value, without
// what only the drawing moves on (animation frames, cursor animation, redraw countdowns, marks).
std::vector<puzzle::PlaySnapshot> steps;

void recording_frame() {
  session::GameFrame();
  puzzle::PlaySnapshot s = puzzle::CaptureSnapshot();
  if (!steps.empty() && steps.back().frame_counter == s.frame_counter) return;
  if (!steps.empty() && steps.back().play.level_done && !steps.back().play.removal_phase) return;
  s.event_index = 0;  // the playback's place in its events; live play has none
  s.marks = {};
  for (auto& row : s.cells)
    for (auto& c : row) c.image_frame = c.frame_countdown = c.frames_left = 0;
  s.play.cursor_frame = s.play.cursor_countdown = 0;
  s.play.cursor_frames_left = s.play.cursor_draw_mode = 0;
  s.play.board_redraw_countdown = s.play.bonus_text_countdown = 0;
  steps.push_back(s);
}

void record_from_here() {
  steps.clear();
  dxsystem::FrameHandler = recording_frame;
}

TEST_F(Session, ViewedAndAttractDemosReplayTheGameFrameForFrame) {
  make_folder({{"Ann"}});
  start();
  session::EnterMainMenu = nullptr;
  session::current_level = 3;
  session::LoadCurrentLevel();
  session::StartLevel();
  record_from_here();
  frames(37);  // the cursor waits a moment before the first key
  ASSERT_TRUE(solve_fixture_level(3));
  const auto live = steps;
  ASSERT_GT(live.size(), 40u);
  ASSERT_TRUE(frames_until([] { return session::tally.stored; }, 2000)) << "the tally stores the demo";

  session::current_level = 3;
  session::view_return_point = session::VIEW_RETURN_LEVEL_SELECTION;
  session::StartDemoView();
  ASSERT_EQ(session::view_flag, 1);
  record_from_here();
  ASSERT_TRUE(frames_until([] { return Session::returns_to_level_selection == 1; }, 5000));
  EXPECT_EQ(steps, live) << "the viewed demo";
  EXPECT_EQ(session::view_flag, 0);
  EXPECT_EQ(session::demo_mode, 0);

  puzzle::BuildDemoList();  // as the next run lists it
  ASSERT_EQ(puzzle::demo_list.size(), 1u);
  session::StartAttract();
  ASSERT_EQ(session::demo_mode, 1);
  record_from_here();
  ASSERT_TRUE(frames_until([] { return Session::returns_to_main_menu == 1; }, 5000)) << "attract mode ends with its demo";
  EXPECT_EQ(steps, live) << "attract mode";
  EXPECT_EQ(session::demo_mode, 0);
  EXPECT_EQ(session::idle_counter, 0u);
}

TEST_F(Session, AnyKeyMessageEndsAttractMode) {
  struct Case {
    const char* name;
    void (*key)();
  };
  const Case cases[] = {
      {"a press", [] { dxsystem::host::headless::press_key('A'); }},
      {"a release alone", [] { dxsystem::host::headless::release_key(dxsystem::VK_SPACE); }},
      {"Esc, which would pause a live game", [] { dxsystem::host::headless::press_key(dxsystem::VK_ESCAPE); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_folder({{"Ann"}});
    write_demo(1, session_testing::LEVEL_1_SOLUTION);
    start(false);
    puzzle::BuildDemoList();
    session::StartAttract();
    ASSERT_EQ(dxsystem::KeyHandler, session::AttractKey);
    frames(5);
    c.key();
    frames();
    EXPECT_EQ(returns_to_main_menu, 1);
    EXPECT_EQ(session::demo_mode, 0);
    stop();
  }
}

TEST_F(Session, AttractModeWithoutADemoWaitsAgain) {
  make_folder({{"Ann"}});
  start(false);
  ASSERT_TRUE(puzzle::demo_list.empty());
  session::idle_counter = 2001;
  const auto frame = dxsystem::FrameHandler;
  session::StartAttract();
  EXPECT_EQ(dxsystem::FrameHandler, frame);
  EXPECT_EQ(session::demo_mode, 0);
  EXPECT_EQ(session::idle_counter, 0u);
  stop();
}

TEST_F(Session, AViewEndedByAKeyLeavesAttractModeItsOwnEnd) {
  make_folder({{"Ann"}});
  write_demo(1, session_testing::LEVEL_1_SOLUTION);
  start(false);
  puzzle::BuildDemoList();
  session::view_return_point = session::VIEW_RETURN_LEVEL_SELECTION;
  session::LoadCurrentLevel();
  session::StartDemoView();
  frames(2);
  release(dxsystem::VK_SPACE);
  EXPECT_EQ(returns_to_level_selection, 0) << "a release does not end the view";
  tap(dxsystem::VK_SPACE);
  EXPECT_EQ(returns_to_level_selection, 1);
  EXPECT_EQ(session::view_flag, 0);

  session::StartAttract();
  ASSERT_TRUE(frames_until([] { return Session::returns_to_main_menu == 1; }, 3000));
  EXPECT_EQ(returns_to_level_selection, 1) << "attract mode goes back to the main menu";
  stop();
}

TEST_F(Session, AViewedDemoGivesTheLevelBackToThePlayerWhoAskedForIt) {
  for (const std::uint8_t back_to : {session::VIEW_RETURN_PAUSE_MENU, session::VIEW_RETURN_LEVEL_SELECTION}) {
    SCOPED_TRACE(back_to);
    make_folder({{"Ann"}, {"Bob"}});
    write_demo(1, session_testing::LEVEL_1_SOLUTION);
    start(false);
    assets::current_player = 1;
    session::view_return_point = back_to;
    session::LoadCurrentLevel();
    session::StartDemoView();
    EXPECT_EQ(assets::current_player, 0) << "the demo plays as the first player's";
    frames(2);
    tap(dxsystem::VK_SPACE);
    EXPECT_EQ(session::demo_mode, 0);
    EXPECT_EQ(assets::current_player, 1) << "what is played next is Bob's";
    stop();
  }
}

TEST_F(Session, ADemoThatCannotBeReadReturnsAtOnce) {
  make_folder({{"Ann"}});
  folder.write("demo/d1_1.log", std::string("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  start(false);
  session::view_return_point = session::VIEW_RETURN_LEVEL_SELECTION;
  session::LoadCurrentLevel();
  session::StartDemoView();
  EXPECT_EQ(returns_to_level_selection, 1);
  EXPECT_EQ(session::demo_mode, 0);
  EXPECT_FALSE(session::demo_available);
  stop();
}

}  // namespace
