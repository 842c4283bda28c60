// An installed copy as a system-wide install is: `cmake --install` of this build into a fresh
// prefix, its game folder read-only, the launcher started through PREFIX/bin/tumblix from another
// folder. It starts and plays (a first player, level 1, the tally), and what it writes, the
// configuration, the demo and the logs, lands in $XDG_DATA_HOME/tumblix; the game folder stays as
// installed.
#include <gtest/gtest.h>

#include <string>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "tests/launcher/game_scenario.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using program_testing::ProgramRun;

TEST(InstalledCopy, StartsPlaysAndWritesIntoTheUsersDataFolder) {
  if (!program_testing::have_xdotool()) GTEST_SKIP() << "no X server or no xdotool (scripts/deps.sh installs it)";
  ProgramRun run("installed_copy");
  const fs::path prefix = run.scratch("prefix"), data_home = run.scratch("data");
  std::string out;
  ASSERT_EQ(testing_support::run_tool(std::string("cmake --install '") + TUMBLIX_BUILD_DIR + "' --prefix '" +
                                          prefix.string() + "'",
                                      &out),
            0)
      << out;
  const fs::path game_folder = prefix / "lib" / "tumblix";
  // Without the shipped demos the tally stores the player's demo of level 1, the sign that it was
  // finished (a shipped demo with a better score would be kept instead).
  fs::remove_all(game_folder / "demo");
  const pid_t launcher = run.start(prefix / "bin", {"XDG_DATA_HOME=" + data_home.string()}, game_folder);
  const std::optional<std::string> found = run.wait_for_window(launcher, "Start Center");
  ASSERT_TRUE(found) << "the installed launcher ended (exit code " << run.exit_code(launcher, false)
                     << ") before its window showed";
  const std::string window = *found;
  ASSERT_TRUE(run.wait_for(launcher, [&] { return run.shows_start_window(run.screenshot("01_start_center"), "MAIN_R"); }));

  const fs::path mine = data_home / "tumblix";
  program_testing::PlayLevelOneAndLeave(run, launcher, window, mine / "demo");
  if (HasFatalFailure()) return;

  for (const char* file : {"Data/config.dat", "Data/bootlog_sc.txt", "Data/bootlog.txt", "demo/d1_1.log"})
    EXPECT_TRUE(fs::is_regular_file(mine / file)) << file;
  for (const char* file : {"Data/config.dat", "Data/bootlog_sc.txt", "Data/bootlog.txt", "demo/d1_1.log"})
    EXPECT_FALSE(fs::exists(game_folder / file)) << file << " in the installed game folder";
  assets::set_game_folder(mine);
  assets::ConfigurationRecord saved = assets::DefaultConfiguration();
  assets::OverlayConfiguration(saved, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  ASSERT_EQ(saved.player_count, 1);
  EXPECT_EQ(assets::PlayerName(saved.entry(1, 1)), "ANN");
  EXPECT_GT(saved.entry(1, 1).scores[0], 0u);
}

}  // namespace
