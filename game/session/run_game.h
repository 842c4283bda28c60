// The game's main routine: what needs the window and the images (volumes, packs, demo list,
// images, mouse pointer, help text, main menu), the main loop until the player leaves, and the
// silence, release and ranking after it. PlayGame calls it between start-up and shutdown.
#pragma once

namespace session {

void RunGame();

// RunGame's three parts, for tests that step the loop themselves: everything before the loop
// (ending with the frame calibration), and everything after it.
void BeginRunGame();
void EndRunGame();

}  // namespace session
