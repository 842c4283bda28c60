// How hard a level is to start: every push the player can make first, and how many of them lose
// the level (after them it cannot be finished within the search's bounds).
#pragma once

#include "tools/solve/search.h"

namespace solve {

struct FirstMoves {
  int moves = 0;   // pushes possible at the start, once the board rests
  int losing = 0;  // of those, the ones after which no solution is found
};

// From the rules' current game (a level just started); the board is left unspecified.
FirstMoves SurveyFirstMoves(const SearchBounds& bounds);

}  // namespace solve
