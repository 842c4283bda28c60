// What the rules and the board's draw pass call wherever a board is played on the screen (the
// game, the editor's test play): the rules' six sounds as the sound list's effects, the particles,
// the cells and the cursor drawn from the library's pictures, and the width of text. The panels
// around the board differ between the two, so each adds its own after this.
#pragma once

namespace board_screen {

// Every procedure variable of the puzzle emptied, then the ones above plugged in.
void PlugBoardScreenHooks();

}  // namespace board_screen
