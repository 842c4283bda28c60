// Games played through the real main loop on the headless host: a level of the fixture pack
// solved with keys, the tally with its bonus, best scores and progress, the stored demo, the next
// level and the pack-complete screen.
#include <gtest/gtest.h>

#include <memory>

#include "game/puzzle/board.h"
#include "game/puzzle/demo.h"
#include "game/session/game_flow.h"
#include "game/session/game_screen.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/session/tally.h"
#include "platform/display/surfaces.h"
#include "platform/host/window_headless.h"
#include "platform/host/window_model.h"
#include "platform/music/music.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using session::tally;
using session_testing::Player;
using session_testing::Session;

// One row of the tally table. The case's own clock value decides the bonus, the stored scores
// decide whether the total is a new best, and best_after needs a number only where an older score
// must survive, as 9000 does against a total of at most 2580.
struct TallyCase {
  const char* name;
  std::vector<Player> players;  // the first plays
  std::uint32_t seconds;        // on the clock when the level is solved
  bool skip;                    // a key during the count
  bool new_best;
  std::uint32_t best_after;     // the player's best score of level 1 (0: the level's total)
};

TEST_F(Session, TheTallyCountsTheBonusAndStoresTheResult) {
  const TallyCase cases[] = {
      {"solved at once beats every player", {{"Ann"}, {"Bob", 2, {100}}}, 0, false, true, 0},
      {"another player's best stands", {{"Ann"}, {"Bob", 2, {5000}}}, 0, false, false, 0},
      {"a lower total keeps the best", {{"Ann", 1, {9000}}}, 0, false, false, 9000},
      {"a key skips the count, the bonus is whole", {{"Ann"}}, 30, true, true, 0},
      {"at 119 seconds no bonus and no counting", {{"Ann"}}, 119, false, true, 0},
      {"at 125 seconds the same", {{"Ann"}}, 125, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_folder(c.players);
    start();
    // The clock is set before the level is solved, so play finishes at about this second. It may
    // tick once on the way, which is why everything below is worked out from t, read after
    // solving, and not from c.seconds.
    dxsystem::seconds_counter = c.seconds;
    ASSERT_TRUE(solve_fixture_level(1));
    const std::uint32_t t = dxsystem::seconds_counter;
    EXPECT_LE(t - c.seconds, 1u) << "the level takes a second";
    // Each second short of 119 is worth 20 points: t = 0 gives 2380, t = 30 gives 1780 and t = 119
    // gives 0. The test for t < 120 also keeps the unsigned subtraction from wrapping round.
    EXPECT_EQ(tally.time_bonus, t < 120 ? (119 - t) * 20 : 0u) << t;
    // The tally's first frame is part of the redraw that starts it; from 100 down it counts at once.
    const std::uint32_t first = t < 121 ? 219 - t : 100;
    // At t = 0 the sequence starts at 219 and still reads 219 here. At t = 119 it starts at 100
    // and has already dropped to 99, and at 125 seconds the fixed start of 100 gives 99 as well.
    EXPECT_EQ(tally.sequence, first > 100 ? first : first - 1);

    int counting = 0;
    if (c.skip) {
      // With 30 seconds on the clock the sequence starts near 189, so ten frames leave it well
      // above 100. The assertion makes sure the key really falls within the count, otherwise the
      // skip would not be tested.
      frames(10);
      ASSERT_GT(tally.sequence, 100);
      tap(puzzle::KEY_SPACE);
      EXPECT_EQ(tally.sequence, 50) << "51 at the key, then one frame";
    }
    // Stopping at 40 leaves the tally past its count but short of its end, the stretch in which
    // the key further down must be ignored. The limit of 2000 keeps a stuck sequence from hanging
    // the test.
    while (tally.sequence > 40 && counting < 2000) {
      frames();
      ++counting;
    }
    EXPECT_EQ(tally.shown_bonus, tally.time_bonus);
    EXPECT_EQ(tally.new_best, c.new_best);
    // Level 1 itself scores 200, so at t = 0 the total is 2580: above Bob's 100, below his 5000
    // and below Ann's own 9000. These three outcomes are what the first three cases tell apart.
    const std::uint32_t total = 200 + tally.time_bonus;
    EXPECT_EQ(playing().scores[0], c.best_after != 0 ? c.best_after : total);
    EXPECT_EQ(playing().level_reached, 2) << "the level reached grows with any total";
    // The current level moves on while the tally is still showing, before the key that starts the
    // next level.
    EXPECT_EQ(session::current_level, 2);

    tap(puzzle::KEY_SPACE);
    EXPECT_EQ(dxsystem::FrameHandler, session::TallyFrame) << "a key between the count and its end does nothing";
    // The same key that was ignored a moment ago is accepted once the tally has run out, so the
    // order of these two taps matters.
    ASSERT_TRUE(run_tally_to_end());
    tap(puzzle::KEY_SPACE);
    EXPECT_EQ(dxsystem::FrameHandler, session::GameFrame) << "the next level";
    stop();
  }
}

TEST_F(Session, APackPlayedToItsEnd) {
  make_folder({{"Ann"}});
  start();
  session::EnterMainMenu = [] { ++Session::main_menu_entries; };
  ASSERT_TRUE(solve_fixture_level(1));
  ASSERT_TRUE(run_tally_to_end(true));

  auto demo = std::make_unique<puzzle::DemoRecord>();
  ASSERT_TRUE(puzzle::LoadDemo(1, puzzle::STANDARD_PACK_ID, *demo)) << "the demo of the level is stored";
  // This is Ann's first result for the level, so her best score is the total just made, bonus
  // included, and the demo must carry the same number.
  EXPECT_EQ(demo->score, playing().scores[0]);
  EXPECT_EQ(demo->player_name.text(), "Ann");

  tap(dxsystem::VK_RETURN);
  EXPECT_EQ(session::current_level, 2);
  EXPECT_EQ(puzzle::board.block_counts[3], 2) << "level 2 is loaded";
  EXPECT_EQ(dxsystem::seconds_counter, 0u);
  ASSERT_TRUE(solve_fixture_level(2));
  ASSERT_TRUE(run_tally_to_end(true));
  EXPECT_FALSE(tally.pack_finished);
  tap(dxsystem::VK_RETURN);
  ASSERT_TRUE(solve_fixture_level(3));
  // This is the score of the board alone, read before the tally adds its time bonus.
  EXPECT_EQ(puzzle::play.level_score, 400u);
  ASSERT_TRUE(run_tally_to_end(true));
  // The level reached is one past the last level solved, so finishing the third and last level
  // gives 4, a number with no level behind it. That is why pack_finished has to be checked as
  // well.
  EXPECT_EQ(playing().level_reached, 4);
  EXPECT_TRUE(tally.pack_finished);

  tap(dxsystem::VK_RETURN);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PACK_DONE);
  EXPECT_EQ(dxsystem::FrameHandler, session::PackDoneFrame);
  EXPECT_EQ(dxsystem::music_state().index, 1);
  frames(20);
  tap(dxsystem::VK_RETURN);
  EXPECT_EQ(main_menu_entries, 2) << "back to the main menu";
  EXPECT_EQ(dxsystem::music_state().index, 0);
  stop();
  // The file is read only after stop(), because the configuration is written when the session
  // ends.
  EXPECT_NE(read("Data/config.dat"), "") << "written at the end";
}

TEST_F(Session, ADemoThatCannotBeWrittenLosesOnlyItself) {
  make_folder({{"Ann"}});
  // The name is taken before the session starts, so the save at the end of the level has no folder
  // to write into. Progress, score and the next level must come through all the same, and the boot
  // log must name the failure.
  folder.write("demo", std::string("a file where the demo folder would be"));
  start();
  ASSERT_TRUE(solve_fixture_level(1));
  ASSERT_TRUE(run_tally_to_end());
  EXPECT_EQ(playing().level_reached, 2);
  EXPECT_GT(playing().scores[0], 0u);
  tap(dxsystem::VK_RETURN);
  EXPECT_EQ(session::current_level, 2) << "play goes on";
  stop();
  EXPECT_NE(read("Data/bootlog.txt").find("savedemo failed - "), std::string::npos);
}

TEST_F(Session, GameKeysBesidesThePlayKeys) {
  make_folder({{"Ann"}});
  start();
  frames(400);
  // The count is taken as a baseline just before the two switches, so the comparison after them
  // does not depend on what the 400 frames recorded.
  const std::uint32_t recorded = puzzle::recording_demo.event_count;
  tap('M');
  EXPECT_FALSE(session::music_on);
  tap('S');
  EXPECT_FALSE(session::sound_effects_on);
  EXPECT_EQ(puzzle::recording_demo.event_count, recorded) << "M and S are not recorded";
  tap('M');
  tap('S');
  EXPECT_TRUE(session::music_on && session::sound_effects_on);

  ASSERT_TRUE(push(puzzle::KEY_RIGHT));
  frames(2);
  // The clock has to be past zero before R is pressed, or the check for a fresh clock would pass
  // without a restart.
  EXPECT_GT(dxsystem::seconds_counter, 1u);
  hush();
  tap('R');
  EXPECT_TRUE(heard(dxsystem::sfx_youlost));
  EXPECT_EQ(puzzle::play.level_score, 0u);
  EXPECT_EQ(dxsystem::seconds_counter, 0u) << "R restarts without asking, with a fresh clock";
  EXPECT_EQ(puzzle::board.block_counts[2], 2);
  EXPECT_EQ(puzzle::recording_demo.event_count, 0u);
  stop();
}

TEST_F(Session, F9HidesTheGameAndTheTrayBringsItBackRedrawn) {
  make_folder({{"Ann"}});
  start();
  frames(10);
  tap(dxsystem::VK_F9);
  // Both counters are read after F9 has taken effect, so any later change would mean that the
  // hidden game still runs.
  const std::uint32_t frame = puzzle::frame_counter;
  const std::uint32_t t = dxsystem::seconds_counter;
  frames(400);
  EXPECT_EQ(dxsystem::host::model::window().show, dxsystem::host::model::ShowState::hidden);
  EXPECT_EQ(puzzle::frame_counter, frame) << "no frame while hidden";
  EXPECT_EQ(dxsystem::seconds_counter, t) << "nor a second";
  EXPECT_EQ(puzzle::recording_demo.event_count, 0u) << "F9 is no play key";

  // Blanking the primary surface means that whatever is on it after the return was drawn since
  // then. A partial redraw would leave zero pixels behind and differ from the full repaint made
  // for comparison.
  dxsystem::primary_surface->pixels.assign(dxsystem::primary_surface->pixels.size(), 0);
  dxsystem::host::headless::click_tray_icon();
  frames();
  EXPECT_TRUE(dxsystem::app_active_flag);
  EXPECT_GT(puzzle::frame_counter, frame) << "play goes on";
  const auto shown = screen_pixels();
  session::GameRepaint(2);
  EXPECT_TRUE(screen_pixels() == shown) << "the whole game screen is drawn again";
  stop();
}

}  // namespace
