// The first-time player's run.
#include "tests/launcher/game_scenario.h"

#include <gtest/gtest.h>

namespace program_testing {

namespace {

// A cursor step: the key held long enough for a frame to see it, short of moving twice.
std::string steps(const char* key, int count) {
  std::string chain;
  for (int i = 0; i < count; ++i) chain += std::string(" keydown ") + key + " sleep 0.06 keyup " + key + " sleep 0.1";
  return chain;
}

// Takes the block under the cursor and pushes it one cell.
std::string push(const char* key) {
  return std::string(" keydown Control_L sleep 0.1 keydown ") + key + " sleep 0.3 keyup " + key + " sleep 0.05 keyup Control_L";
}

}  // namespace

void PlayLevelOneAndLeave(ProgramRun& run, pid_t launcher, const std::string& start_window,
                          const std::filesystem::path& demo_folder, const std::function<void()>& in_main_menu) {
  const auto [px, py] = AreaCentre(5);
  run.click(start_window, px, py);
  std::string game;
  ASSERT_TRUE(run.wait_for(launcher, [&] {
    const auto w = run.find_window("Tumblix");
    if (w) game = *w;
    return w.has_value() && !run.find_window("Start Center");
  })) << "the game's window never showed, or the start window stayed";
  // The main menu's music and pictures are up once the window shows; give the menu its first frames.
  run.type(game, "sleep 1");
  run.screenshot("10_main_menu_full_screen");
  // Alt+Enter: into a window of the game's own size (the shots below are its exact pictures).
  run.type(game, "key alt+Return sleep 1");
  run.window_shot("10_main_menu", game);
  if (in_main_menu) in_main_menu();

  run.type(game, "key --delay 150 Return Return");  // "Game", the standard boards: the first-player prompt
  run.type(game, "sleep 0.5");
  run.window_shot("11_first_player", game);
  run.type(game, "key --delay 80 a n n Return");   // the player ANN, and level 1 at once
  run.type(game, "sleep 1");
  run.window_shot("12_level_1", game);

  // Level 1: the cursor starts at 5,3. The block at 3,9 goes left and falls onto its twin; the
  // cursor follows it down to 2,10, from where the block at 8,10 is six steps right.
  run.type(game, steps("Left", 2) + steps("Down", 6) + push("Left") + " sleep 2" + steps("Right", 6) + push("Right"));
  // Return does nothing in play; in the tally it skips the count (else the count runs out alone).
  run.type(game, "sleep 1 key Return");
  ASSERT_TRUE(run.wait_for(launcher, [&] { return std::filesystem::exists(demo_folder / "d1_1.log"); }))
      << "the game ended before level 1 was done, or it was never done";
  run.window_shot("13_tally", game);

  // The tally stores the demo less than a second before it shows "Press any key" and takes keys;
  // the Return that comes then starts level 2.
  run.type(game, "sleep 1.5 key Return sleep 1");
  run.window_shot("14_level_2", game);
  run.type(game, "key Escape sleep 0.5");
  run.window_shot("15_pause_menu", game);
  run.type(game, "key --delay 80 Down Down Down Return Left Return");  // "Exit to menu", "Yes"
  run.type(game, "sleep 0.5 key --delay 80 Down Down Down Down Return Left Return");  // "Exit to Windows", "Yes"
  EXPECT_EQ(run.exit_code(launcher), 0) << "the launcher did not end well after the game";
}

}  // namespace program_testing
