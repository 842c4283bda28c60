// What a first-time player does, with real input: on the launcher's main panel "Play"; in the
// game "Game" and the standard boards, a first player named ANN, level 1 solved with the arrow
// keys and Ctrl (two pushes) until the tally, the next level started, then the pause menu's
// "Exit to menu" and the main menu's "Exit to Windows". The keys are sent when the screen they are
// meant for can take them, and each step waits for what the game does: its window, the demo the
// tally stores. Screenshots of each step are kept (the whole screen: the game starts in full screen).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "tests/launcher/program_run.h"

namespace program_testing {

// Plays it from a start window at rest on its main panel. `demo_folder` is where the game stores
// its demos (the game folder's "demo", or the user's data folder's), holding no demo of level 1;
// `in_main_menu` runs while the game shows its main menu. On return the launcher has ended, or a
// fatal failure says why.
void PlayLevelOneAndLeave(ProgramRun& run, pid_t launcher, const std::string& start_window,
                          const std::filesystem::path& demo_folder, const std::function<void()>& in_main_menu = {});

}  // namespace program_testing
