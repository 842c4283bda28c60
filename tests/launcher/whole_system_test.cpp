// The whole system as a user meets it, under the virtual X server with real input: the launcher
// started from another folder, its slide coming to rest, the community panel and back, "Play";
// in the game a first player, level 1 of the standard boards played with real key presses until
// the tally, the game left through its menus (a second launcher, tried meanwhile, ends with exit
// code 1 and leaves the log alone); the launcher ends with exit code 0, its log holds every line
// of its run and "Data\config.dat" the player and the score. Screenshots of every step are kept in
// tests/launcher/outputs/whole_system.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"
#include "assets/files/game_folder.h"
#include "tests/launcher/game_scenario.h"

namespace {

using program_testing::AreaCentre;
using program_testing::ProgramRun;

TEST(WholeSystem, AFirstPlayerStartsTheLauncherPlaysLevelOneAndLeaves) {
  if (!program_testing::have_xdotool()) GTEST_SKIP() << "no X server or no xdotool (scripts/deps.sh installs it)";
  ProgramRun run("whole_system");
  const pid_t launcher = run.start();
  const std::optional<std::string> found = run.wait_for_window(launcher, "Start Center");
  ASSERT_TRUE(found) << "the launcher ended before its window showed";
  const std::string window = *found;
  const auto at_rest = [&](const char* panel, const char* step) {
    const bool rested = run.wait_for(launcher, [&] { return run.shows_start_window(run.screenshot(step), panel); });
    run.window_shot(step, window);
    return rested;
  };
  ASSERT_TRUE(run.wait_for_slide(launcher, "MAIN_R", "01_start_center")) << "panel 1 never came to rest";
  run.window_shot("01_start_center", window);
  auto [x, y] = AreaCentre(2);
  run.click(window, x, y);
  ASSERT_TRUE(at_rest("COMMUN_R", "02_community_panel"));
  std::tie(x, y) = AreaCentre(1);
  run.click(window, x, y);
  ASSERT_TRUE(at_rest("MAIN_R", "03_main_panel"));

  program_testing::PlayLevelOneAndLeave(run, launcher, window, run.folder() / "demo", [&] {
    // While the game runs, another launcher is refused: exit code 1, no window, the log untouched.
    std::ofstream(run.folder() / "Data" / "bootlog_sc.txt", std::ios::binary | std::ios::app) << "MARK\r\n";
    const std::string log = run.read_text("Data/bootlog_sc.txt");
    EXPECT_EQ(run.exit_code(run.start()), 1);
    EXPECT_EQ(run.read_text("Data/bootlog_sc.txt"), log);
    EXPECT_FALSE(run.find_window("Start Center"));
  });
  if (HasFatalFailure()) return;

  EXPECT_EQ(program_testing::launcher_log_lines(run.read_text("Data/bootlog_sc.txt")),
            (std::vector<std::string>{"Load DLL 1 time...N", "checkpoint 2", "checkpoint 1", "checkpoint 2",
                                      "checkpoint 3", "checkpoint 4", "MARK", "checkpoint 5", "checkpoint 6",
                                      "exiting..."}));
  assets::set_game_folder(run.folder());
  assets::ConfigurationRecord saved = assets::DefaultConfiguration();
  assets::OverlayConfiguration(saved, assets::UnpackBuffer(assets::read_game_file(assets::CONFIG_FILE)));
  ASSERT_EQ(saved.player_count, 1);
  EXPECT_EQ(assets::PlayerName(saved.entry(1, 1)), "ANN");
  EXPECT_GT(saved.entry(1, 1).scores[0], 0u) << "the score of level 1";
  EXPECT_EQ(saved.entry(1, 1).level_reached, 2);
}

}  // namespace
