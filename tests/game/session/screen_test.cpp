// The game screen as the player sees it: incremental frames leave exactly what a full redraw
// draws, the counters' panel and its closing up, the clock and its warning, the particles, and
// screenshots of every game screen with the default data set (regenerate them with
// TUMBLIX_UPDATE_SCREENSHOTS=1, then look at each one).
#include <gtest/gtest.h>

#include "assets/skins/skins.h"
#include "game/board_screen/particles.h"
#include "game/puzzle/board.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/replay.h"
#include "game/session/clock.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/pause_menu.h"
#include "game/session/play_game.h"
#include "game/session/screen_draw.h"
#include "game/session/tally.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using session_testing::Session;

// Parses the text, builds it into the shared puzzle board and starts the level on it. A text that
// does not parse fails the ASSERT, which returns from this helper only, so the calling test runs
// on with the old board.
void play_board(const std::string& text) {
  std::string error;
  const auto board = puzzle::ParseBoardText(text, &error);
  ASSERT_TRUE(board) << error;
  puzzle::BuildBoardFromText(*board);
  session::StartLevel();
}

// Whether the full redraw's own board draw would move an animation on (the cursor's, or a cell's)
// and so draw a picture the incremental frame could not have drawn yet.
bool animation_due() {
  // A countdown of 1 is on its last step, so the next draw would bring the next picture.
  if (puzzle::play.cursor_countdown == 1) return true;
  for (int y = 1; y <= puzzle::BOARD_ROWS; ++y)
    for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x) {
      const puzzle::Cell& c = puzzle::board.at(x, y);
      if (c.animation == puzzle::ANIMATION_LOOP && c.frame_countdown == 1) return true;
    }
  return false;
}

// Each compared frame is drawn twice from the same state: first as the game loop left it, then by
// a full repaint over the same screen. Any pixel the incremental drawing forgot to refresh shows
// up as a difference between the two.
TEST_F(Session, EveryFrameLeavesWhatAFullRedrawDraws) {
  make_folder({{"Ann"}});
  start();
  play_board(
      "##########\n#2...3..4#\n#........#\n#..3..2..#\n#........#\n#.<......#\n"
      "#.....4..#\n#......v.#\n#........#\n#........#\n#2.......#\n##########\n");
  int compared = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // Taps fall on frames 5, 42, 79 and so on. As 37 is odd the parity alternates, so the cursor
    // goes right on 5, down on 42 and right again on 79.
    if (frame % 37 == 5) tap(frame % 2 ? dxsystem::VK_RIGHT : dxsystem::VK_DOWN);
    else frames();
    // A platform's first step from its start marks no cell (the rules' own lag: its picture is
    // a pixel behind until its second step, 4 frames later), so comparing begins after it.
    if (frame < 8 || puzzle::play.removal_phase || puzzle::play.level_done || animation_due()) continue;
    const auto incremental = screen_pixels();
    // The repaint draws the board itself and can move the play state on. The snapshot is taken
    // before it and put back after it, so the following frames go on as if no repaint had
    // happened.
    const puzzle::PlaySnapshot state = puzzle::CaptureSnapshot();
    session::GameRepaint(2);
    puzzle::RestoreSnapshot(state);
    ASSERT_TRUE(screen_pixels() == incremental) << "frame " << frame << "\n" << puzzle::FormatBoardText(puzzle::TextOfBoard());
    ++compared;
  }
  // Keeps the skip conditions above from emptying the test: 300 passes less the first 8 leave at
  // most 292 comparisons, and over 200 must really take place.
  EXPECT_GT(compared, 200);
  stop();
}

// Takes the panel's picture on a board with kinds 3 and 4 only, then on one that also has a pair
// of kind 2. Removing that pair must bring back the first picture exactly.
TEST_F(Session, TheCountersChangeWhenTheRemovalPhaseEndsAndCloseUp) {
  make_folder({{"Ann"}});
  start();
  const auto panel = [] { return screen(40, 365, 280, 200); };
  // Ten rows; each board below adds its row 11 and the bottom wall to make the twelve that are
  // needed.
  const std::string top =
      "##########\n#........#\n#........#\n#........#\n#........#\n#........#\n"
      "#........#\n#........#\n#........#\n#........#\n";
  play_board(top + "#....3.4.#\n##########\n");
  frames(3);
  const auto kinds_3_and_4 = panel();

  play_board(top + "#2.2.3.4.#\n##########\n");
  frames(3);
  const auto before = panel();
  // Without a visible difference here, the comparisons below would pass even if the panel never
  // changed.
  ASSERT_NE(before, kinds_3_and_4);
  // The left block of kind 2 stands in column 2 and its twin in column 4, so one push to column 3
  // makes them touch.
  ASSERT_TRUE(walk_to(2, 11));
  ASSERT_TRUE(push(dxsystem::VK_RIGHT));
  ASSERT_TRUE(frames_until([] { return puzzle::play.removal_phase; }, 100));
  frames(5);
  EXPECT_EQ(panel(), before) << "the removed blocks still count during the removal phase";
  ASSERT_TRUE(frames_until([] { return !puzzle::play.removal_phase; }, 1000));
  EXPECT_EQ(panel(), kinds_3_and_4) << "kind 2 has left the panel, 3 and 4 have closed up";
  stop();
}

// One moment of the clock: the seconds gone by, the minutes and seconds it must show, and whether
// it must warn.
struct ClockCase {
  std::uint32_t t;
  session::ClockReading reads;
  bool warns;
};

// The clock shows 119 less the seconds gone by and stays at zero: 0 reads 1:59, 59 reads 1:00, 120
// and later read 0:00. It warns from 114 to 119, while it shows 5 down to 0, and is silent again
// from 120.
TEST_F(Session, TheClockCountsDownTwoMinutes) {
  const ClockCase cases[] = {
      {0, {1, 59}, false},  {59, {1, 0}, false},   {60, {0, 59}, false}, {113, {0, 6}, false},
      {114, {0, 5}, true},  {118, {0, 1}, true},   {119, {0, 0}, true},  {120, {0, 0}, false},
      {121, {0, 0}, false}, {4000, {0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session::ReadClock(c.t), c.reads) << c.t;
    EXPECT_EQ(session::ClockWarns(c.t), c.warns) << c.t;
  }

  make_folder({{"Ann"}});
  start();
  frames(600);
  EXPECT_EQ(dxsystem::seconds_counter, 3u) << "the one-second timer moves the clock";
  EXPECT_EQ(session::shown_second, 3u);
  for (std::uint32_t t : {113u, 114u, 119u, 120u}) {
    // Setting the counter directly spares running two minutes of frames. The effects are silenced
    // first, so that what is heard comes from the one frame that follows.
    dxsystem::seconds_counter = t;
    hush();
    frames();
    EXPECT_EQ(heard(dxsystem::sfx_timeend), session::ClockWarns(t)) << t;
  }
  stop();
}

// One particle before a single step, the board it flies over, and what must be left of it; an
// empty list means that it is gone.
struct ParticleCase {
  const char* name;
  board_screen::Particle before;
  std::string board;  // rows 1 … 12; empty: an empty board
  std::vector<board_screen::Particle> after;
};

TEST_F(Session, ParticlesMoveBounceAndBurnOut) {
  using board_screen::Particle;
  const std::string walls =
      "##########\n#........#\n#........#\n#........#\n#........#\n#........#\n"
      "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n";
  // The values of a particle are, in order, its frame, the countdown's reload value, the
  // countdown, the lives, the position x and y, and the speed x and y. A bounce turns the speed
  // round before the step, so 387 with speed 2 becomes 385 with speed -2, and gravity then adds
  // 0.2 to the vertical speed. Frames run in groups of eight: after 15 the frame falls back to 8
  // and a life is lost.
  const ParticleCase cases[] = {
      {"waits out its countdown", {3, 2, 2, 1, 100, 100, 1, 1}, "", {{3, 2, 1, 1, 100, 100, 1, 1}}},
      {"steps, with gravity", {3, 2, 1, 1, 100, 100, 1, 1}, "", {{4, 2, 2, 1, 101, 101, 1, 1 + 0.2}}},
      {"bounces off the right edge", {3, 1, 1, 1, 387, 100, 2, 0}, "", {{4, 1, 1, 1, 385, 100, -2, 0 + 0.2}}},
      {"bounces off the top", {3, 1, 1, 1, 100, 1, 0, -2}, "", {{4, 1, 1, 1, 100, 3, 0, 2 + 0.2}}},
      {"bounces off a wall cell", {3, 1, 1, 1, 100, 430, 0, 4}, walls, {{4, 1, 1, 1, 100, 426, 0, -4 + 0.2}}},
      {"a new group of frames costs a life", {15, 1, 1, 2, 100, 100, 0, 0}, "", {{8, 1, 1, 1, 100, 100, 0, 0 + 0.2}}},
      {"the last life ends it", {7, 1, 1, 1, 100, 100, 0, 0}, "", {}},
  };
  session::ResetSession();
  for (const auto& c : cases) {
    std::string error;
    std::string text = c.board;
    // The parser still needs all twelve rows, so an empty board is spelled out in dots.
    if (text.empty())
      for (int r = 0; r < 12; ++r) text += "..........\n";
    puzzle::BuildBoardFromText(*puzzle::ParseBoardText(text, &error));
    board_screen::particles[0] = c.before;
    board_screen::particle_count = 1;
    EXPECT_EQ(board_screen::AdvanceParticles(), static_cast<int>(c.after.size())) << c.name;
    EXPECT_EQ(std::vector<Particle>(board_screen::particles.begin(), board_screen::particles.begin() + board_screen::particle_count),
              c.after)
        << c.name;
  }

  // One removal can take the whole board: 30 particles for each of its 120 cells.
  std::string full;
  for (int r = 0; r < 12; ++r) full += "2222222222\n";
  puzzle::BuildBoardFromText(*puzzle::ParseBoardText(full));
  // Starts the count from zero, so that the total below comes from this one removal.
  board_screen::ClearParticles();
  puzzle::UpdateBoard();
  EXPECT_EQ(board_screen::particle_count, 3600);
}

// Three separate runs, each with a freshly made folder: the default pack for the game and its
// pause menu, the fixture pack for the tally and the finished pack, and a demo file for the demo
// mode.
TEST_F(Session, ScreenshotsOfTheGameScreens) {
  make_folder({{"Ann", 1, {}}, {"Bob", 2, {700}}}, true);
  start();
  frames(40);
  expect_screenshot("game", screen());
  tap(dxsystem::VK_ESCAPE);
  frames(25);
  expect_screenshot("pause_menu", screen(320, 40, 430, 515));
  tap(dxsystem::VK_DOWN);
  tap(dxsystem::VK_RETURN);
  tap(dxsystem::VK_LEFT);
  frames(25);
  expect_screenshot("confirm_box", screen(320, 40, 430, 515));
  stop();

  make_folder({{"Ann", 1, {}}, {"Bob", 2, {700}}});
  start();
  ASSERT_TRUE(solve_fixture_level(1));
  ASSERT_TRUE(run_tally_to_end(true));
  frames(9);
  expect_screenshot("tally", screen());
  // The fixture pack holds three levels, so 4 is one past its end and the next key leads to the
  // finished pack.
  session::current_level = 4;  // as after the pack's last level
  tap(dxsystem::VK_RETURN);
  ASSERT_EQ(session::sub_screen, session::SUB_SCREEN_PACK_DONE);
  // The wait grows with the skin's own delay, so the picture is taken the same 120 frames after
  // it.
  frames(static_cast<int>(assets::CurrentSkin().celebration_delay) + 120);
  expect_screenshot("pack_complete", screen(320, 40, 430, 515));
  stop();

  make_folder({{"Ann"}});
  auto later = session_testing::LEVEL_1_SOLUTION;
  // Moves the first key event from frame 0 to 100, so the picture after 30 frames shows the board
  // before the demo has touched it.
  for (auto& e : later) e.frame += 100;
  write_demo(1, later);
  // The menu entry only counts here, leaving the loop free for the demo. The list is built after
  // the demo file has been written, so that it can include it.
  start(false);
  puzzle::BuildDemoList();
  session::StartAttract();
  frames(30);
  expect_screenshot("demo_mode", screen());
  stop();
}

}  // namespace
