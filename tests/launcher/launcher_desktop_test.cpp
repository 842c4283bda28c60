// The real launcher under the virtual X server, started from another folder: the slide comes to
// rest, the community panel and back, a web page and the read-me handed to the desktop's opener
// with the right addresses while the launcher goes on, the close button; and a second launcher,
// which ends with exit code 1 without a window and without touching the log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "launcher/hot_areas.h"
#include "tests/launcher/program_run.h"

namespace {

using program_testing::ProgramRun;

std::pair<int, int> centre(int area) {
  const auto& a = launcher::HOT_AREAS[static_cast<std::size_t>(area - 1)];
  return {(a.left + a.right) / 2, (a.top + a.bottom) / 2};
}

void click_area(const ProgramRun& run, const std::string& window, int area) {
  const auto [x, y] = centre(area);
  run.click(window, x, y);
}

// The log's lines without the repaints (the desktop decides how often it exposes the window) and
// the SDL host's own lines about the window ("sdl present - ...").
std::vector<std::string> lines_without_paints(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = log.substr(at, end - at);
    if (line != "paint!!!" && line.rfind("sdl ", 0) != 0) lines.push_back(line);
  }
  if (!lines.empty() && lines[0].rfind("Load DLL 1 time...", 0) == 0 && lines[0] != "Load DLL 1 time...0")
    lines[0] = "Load DLL 1 time...N";
  return lines;
}

TEST(LauncherDesktop, SlidesSwitchesPanelsOpensPagesAndCloses) {
  if (!program_testing::have_xdotool()) GTEST_SKIP() << "no X server or no xdotool (scripts/deps.sh installs it)";
  ProgramRun run("launcher_desktop");
  const pid_t launcher = run.start();
  std::string window;
  ASSERT_TRUE(run.wait_for(launcher, [&] {
    const auto w = run.find_window("Start Center");
    if (w) window = *w;
    return w.has_value();
  })) << "the launcher ended before its window showed";

  const auto at_rest = [&](const char* panel, const char* step) {
    return run.wait_for(launcher, [&] { return run.shows_start_window(run.screenshot(step), panel); });
  };
  ASSERT_TRUE(at_rest("MAIN_R", "01_slide_done")) << "panel 1 never came to rest";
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
  EXPECT_EQ(lines_without_paints(run.read_text("Data/bootlog_sc.txt")),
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
