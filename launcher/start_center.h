// The launcher's main sequence: calibrate the slide's step, refuse to run beside another launcher,
// the game or the editor, start the log, load the game library and find PLAY_GAME, run the start
// window, free the library. The exit code is the program's.
#pragma once

namespace launcher {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_REFUSED = 1;  // another instance runs, or the window could not be made

// Whether a window of the launcher, the game or the editor exists (class and title alike).
bool AnotherInstanceRuns();

int RunStartCenter();

}  // namespace launcher
