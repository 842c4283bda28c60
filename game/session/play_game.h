// The whole run of the game as PLAY_GAME makes it: start-up in its order, the main routine, and
// shutdown in its order, on the caller's thread. The game library's export calls it; tests call
// it directly, linking the session library, and drive it on the headless host.
#pragma once

#include <cstdint>

namespace session {

// Runs the game once when *flag is 0 and returns when the player has left; a flag that is not 0
// returns at once without starting anything. Each call starts afresh. No exception leaves it: a
// run-time input/output error ends the program with its message (after saving the player's
// progress once the configuration is in), anything else as an internal error.
void PlayGame(const std::uint8_t* flag);

// PlayGame's parts, for tests that step the main loop themselves: every module of the session
// back to its start, the start-up before RunGame, and the shutdown after it.
void ResetSession();
void StartUpGame();
void ShutDownGame();

}  // namespace session
