// The real launcher under the virtual X server, started from another folder: the slide comes to
// rest, the community panel and back, a web page and the read-me handed to the desktop's opener
// with the right addresses while the launcher goes on, the close button; and a second launcher,
// which ends with exit code 1 without a window and without touching the log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/launcher/program_run.h"

namespace {

using program_testing::ProgramRun;

void click_area(const ProgramRun& run, const std::string& window, int area) {
  const auto [x, y] = program_testing::AreaCentre(area);
  run.click(window, x, y);
}

TEST(LauncherDesktop, SlidesSwitchesPanelsOpensPagesAndCloses) {
  if (!program_testing::have_xdotool()) GTEST_SKIP() << "no X server or no xdotool (scripts/deps.sh installs it)";
  ProgramRun run("launcher_desktop");
  const pid_t launcher = run.start();
  const std::optional<std::string> found = run.wait_for_window(launcher, "Start Center");
  ASSERT_TRUE(found) << "the launcher ended before its window showed";
  const std::string window = *found;

  const auto at_rest = [&](const char* panel, const char* step) {
    return run.wait_for(launcher, [&] { return run.shows_start_window(run.screenshot(step), panel); });
  };
  ASSERT_TRUE(run.wait_for_slide(launcher, "MAIN_R", "01_slide_done")) << "panel 1 never came to rest";
  click_area(run, window, 2);
  ASSERT_TRUE(at_rest("COMMUN_R", "02_community_panel")) << "panel 2 never came to rest";

  click_area(run, window, 7);
  ASSERT_TRUE(run.wait_for(launcher, [&] { return run.opened().size() == 1; }));
  click_area(run, window, 3);
  ASSERT_TRUE(run.wait_for(launcher, [&] { return run.opened().size() == 2; }));
  EXPECT_EQ(run.opened(), (std::vector<std::string>{"http://127.0.0.1:8040/tumblix/index.shtml#mboard",
                                                    "file://" + (run.folder() / "docs" / "readme.html").string()}));

  click_area(run, window, 1);
  ASSERT_TRUE(at_rest("MAIN_R", "03_main_panel_again")) << "the launcher did not go on after opening pages";
  click_area(run, window, 4);
  EXPECT_EQ(run.exit_code(launcher), 0);
  EXPECT_EQ(program_testing::launcher_log_lines(run.read_text("Data/bootlog_sc.txt")),
            (std::vector<std::string>{"Load DLL 1 time...N", "checkpoint 2", "checkpoint 1", "checkpoint 2",
                                      "checkpoint 3", "checkpoint 4", "checkpoint 5", "checkpoint 6", "exiting..."}));
  EXPECT_NE(run.read_text("Data/bootlog_sc.txt").find("checkpoint 3\r\npaint!!!\r\n"), std::string::npos);
}

TEST(LauncherDesktop, ASecondLauncherEndsWithExitCode1WithoutAWindowOrALog) {
  if (!program_testing::have_xdotool()) GTEST_SKIP() << "no X server or no xdotool (scripts/deps.sh installs it)";
  ProgramRun run("launcher_second_instance");
  const pid_t first = run.start();
  std::string window;
  ASSERT_TRUE(run.wait_for(first, [&] {
    const auto w = run.find_window("Start Center");
    if (w) window = *w;
    return w && run.read_text("Data/bootlog_sc.txt").find("paint!!!") != std::string::npos;
  }));
  // A mark in place of the first launcher's lines: a second launcher that created the log would
  // replace it.
  std::ofstream(run.folder() / "Data" / "bootlog_sc.txt", std::ios::binary | std::ios::trunc) << "MARK\r\n";
  const pid_t second = run.start();
  EXPECT_EQ(run.exit_code(second), 1);
  EXPECT_EQ(run.read_text("Data/bootlog_sc.txt").substr(0, 6), "MARK\r\n") << "the second launcher wrote the log";
  EXPECT_EQ(run.find_window("Start Center"), window) << "one start window";
  click_area(run, window, 4);
  EXPECT_EQ(run.exit_code(first), 0);
}

}  // namespace
