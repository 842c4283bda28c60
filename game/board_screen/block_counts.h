// The block counts beside the board, in the game's counter panel and the editor's test screen:
// one place for each kind of block still on the board (the eight colours, then the joker), filled
// top to bottom, three to a column — its tile, "*" and the count. Each screen draws its own
// panel under them first.
#pragma once

namespace board_screen {

void DrawBlockCountPlaces();

}  // namespace board_screen
