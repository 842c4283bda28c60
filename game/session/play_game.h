// The whole run of the game as PLAY_GAME makes it: start-up, the main routine and shutdown, on the
// caller's thread. The game library's export is these few lines' caller; tests call it directly,
// linking the session library, and drive it on the headless host.
#pragma once

#include <cstdint>

namespace session {

// Runs the game once when *flag is 0 and returns when the player has left; a flag that is not 0
// returns at once without starting anything. No exception leaves it: a run-time input/output
// error ends the program with its message, anything else as an internal error.
void PlayGame(const std::uint8_t* flag);

}  // namespace session
