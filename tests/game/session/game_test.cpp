// A game played through the real main loop on the headless host.
#include <gtest/gtest.h>

#include "game/session/game_state.h"
#include "game/session/tally.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using session_testing::Session;

TEST_F(Session, FirstLevelSolved) {
  make_folder({{"Ann"}});
  start();
  ASSERT_EQ(main_menu_entries, 1);
  frames(10);
  ASSERT_TRUE(solve_fixture_level(1));
  ASSERT_TRUE(run_tally_to_end());
  EXPECT_EQ(session::tally.time_bonus, 2360u) << "finished in the second second";
  EXPECT_EQ(entry(1).scores[0], 200u + 2360u);
  stop();
}

}  // namespace
