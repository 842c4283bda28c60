// The game's run as the game library enters it: the flag, the configuration read at the start and
// written at the end, a second run in the same process, the progress saved on the way out of a
// run-time error.
#include <gtest/gtest.h>

#include <cerrno>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "game/session/menu_entries.h"
#include "game/session/play_game.h"
#include "platform/system/dx_state.h"
#include "tests/game/session/session_fixture.h"

namespace {

using session_testing::Session;

assets::ConfigurationRecord stored_configuration() {
  assets::ConfigurationRecord record = assets::DefaultConfiguration();
  assets::OverlayConfiguration(record, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  return record;
}

TEST(PlayGame, AFlagThatIsNotZeroReturnsAtOnceAndStartsNothing) {
  testing_support::TempGameFolder folder;
  for (std::uint8_t flag : {1, 255}) {
    session::PlayGame(&flag);
    EXPECT_EQ(dxsystem::app_window, 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing written, not even the boot log";
  }
}

// What the main menu saw of the configuration in each run.
std::vector<assets::ConfigurationRecord> seen;

TEST_F(Session, TwoRunsWithoutAConfigurationFile) {
  make_folder({});
  seen.clear();
  // The main menu of this test looks at the configuration, changes a volume and leaves at once.
  session::EnterMainMenu = [] {
    seen.push_back(assets::configuration);
    assets::configuration.music_volume = 50;
    dxsystem::running = false;
  };
  const std::uint8_t flag = 0;
  session::PlayGame(&flag);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], assets::DefaultConfiguration()) << "a missing file gives the defaults";
  EXPECT_EQ(stored_configuration().music_volume, 50) << "the configuration is written at the end";
  EXPECT_EQ(dxsystem::app_window, 0u);
  EXPECT_EQ(assets::before_io_error_exit, nullptr);

  session::PlayGame(&flag);
  ASSERT_EQ(seen.size(), 2u) << "a second run in the same process starts afresh";
  EXPECT_EQ(seen[1].music_volume, 50);
  EXPECT_NE(read("Data/bootlog.txt"), "");
}

TEST_F(Session, ARunTimeErrorAfterTheStartSavesTheProgress) {
  make_folder({{"Ann"}});
  start();
  ASSERT_TRUE(solve_fixture_level(1));
  ASSERT_TRUE(run_tally_to_end(true));
  const std::uint32_t score = playing().scores[0];
  ASSERT_GT(score, 0u);
  EXPECT_EQ(stored_configuration().entry(assets::current_player + 1, 1).scores[0], 0u);
  ASSERT_NE(assets::before_io_error_exit, nullptr);
  assets::before_io_error_exit(assets::IoError("read", "data\\lev.dat", EIO, "Input/output error"));
  EXPECT_EQ(stored_configuration().entry(assets::current_player + 1, 1).scores[0], score);
  stop();
}

}  // namespace
