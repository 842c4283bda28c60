// The game's pictures, sounds, particles and text widths plugged into the puzzle's procedure
// variables, so that the rules and the board's draw pass run the game screen.
#pragma once

namespace session {

void PlugPuzzleHooks();

}  // namespace session
