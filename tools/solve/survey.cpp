// The first-move survey.
#include "tools/solve/survey.h"

#include "game/puzzle/replay.h"
#include "tools/solve/snapshot.h"

namespace solve {

using namespace puzzle;

// Rewinds to one settled snapshot before each candidate push, plays that push out, then searches
// on from the resulting board.
FirstMoves SurveyFirstMoves(const SearchBounds& bounds) {
  StepPlayer player;
  if (!StepPlayer::at_rest()) player.settle();
  const PlaySnapshot start = CaptureSnapshot();
  FirstMoves result;
  SearchBounds rest = bounds;
  rest.max_pushes = bounds.max_pushes - 1;
  for (const Push& push : PushesNow()) {
    RestoreSnapshot(start);
    ++result.moves;
    StepPlayer first;
    if (!first.push(push.x, push.y, push.dx, 1) || !first.settle()) {
      ++result.losing;
      continue;
    }
    // Tested before the budget: with max_pushes 1, rest has 0 left, yet a push that finishes the
    // level must not count as losing.
    if (ReplayFinished()) continue;
    if (rest.max_pushes < 1 || !Solve(rest).solved) ++result.losing;
  }
  return result;
}

}  // namespace solve
