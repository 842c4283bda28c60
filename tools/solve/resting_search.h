// The search on a board without platforms or lifts, over resting boards only. There, once a push
// has been made, where everything ends up does not depend on how it got there: blocks fall
// straight down until something holds them, matching waits until all rest, every touching pair
// of one colour (jokers join any) goes at once, and what stood on it falls in turn. So the search
// steps a plain grid of kinds through those few rules, a hundred times faster than playing every
// frame, and its frame counts are estimates (41 frames a cell of fall). What it finds is then
// played through the real rules (PlaySolution); should the two ever disagree, the caller searches
// again frame by frame.
#pragma once

#include <vector>

#include "tools/solve/search.h"

namespace solve {

// True when the rules' board has no platform or lift and every block rests: the boards this
// search is for.
bool RestingSearchApplies();

// The search from the rules' current board; a found result carries only the steps, the pushes,
// the states and the estimated frames (nothing has been played).
SearchResult RestingSearch(const SearchBounds& bounds);

// Whether the push of the block at (x, y) by one cell `dx`, on the rules' board as it rests,
// leaves every cell of `contact` (120 flags, (y − 1) · 10 + (x − 1)) untouched: no block ends in
// one or falls through one on its way, the moving parts of the board left out of the grid.
bool PushStaysClear(int x, int y, int dx, const std::vector<bool>& contact);

}  // namespace solve
