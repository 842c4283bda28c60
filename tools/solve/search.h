// The search for a solution of the level on the rules' board: pushes of one block by one cell,
// each followed by the board settling, and on boards with platforms or lifts (which never stand
// still) waits of a few frames between them, tried in order of fewest pushes and then fewest
// frames. Every step is played through the rules themselves (StepPlayer), so what the search
// finds is a game the rules play; a state already seen (the same board, the same moving parts at
// the same point of their travel) is not searched again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/solve/steps.h"

namespace solve {

struct SearchBounds {
  int max_pushes = 14;
  std::size_t max_states = 400000;  // distinct states
  std::uint32_t max_frames = 24000;  // the game's two minutes at 200 frames a second
  // On a board that moves by itself, when a push may start: 0 whenever a platform or lift arrives
  // in a cell, leaves one or turns (and when the board has settled); N every N frames.
  std::uint32_t grain = 0;
  std::uint32_t settle_limit = 2000; // a push whose board does not rest within this is not followed
};

struct SearchResult {
  bool solved = false;
  Steps steps;
  std::vector<puzzle::DemoEvent> events;
  int pushes = 0;
  std::uint32_t frames = 0;       // the frame counter when the level was finished
  std::uint32_t level_score = 0;  // removal points
  std::uint32_t score = 0;        // ReferenceScore: with the time bonus
  std::size_t states = 0;         // distinct states searched
  // Without a solution, why the search ended: "states" (the state bound), "pushes" or "frames"
  // (every state within the bounds tried, and the bound cut some ways short), "exhausted" (every
  // state reachable tried: the level cannot be finished). After a failed replay, its reason.
  std::string stopped;
  // With a solution: false when the state bound stopped the search before every way with fewer
  // pushes, or as many in fewer frames, was tried; a shorter solution may then exist.
  bool shortest = true;
};

// A push the cursor can make now: a block at rest on something, the cell beside it free and
// within the cursor's columns.
struct Push {
  std::uint8_t x, y;
  std::int8_t dx;
};
std::vector<Push> PushesNow();

// Searches from the rules' current game (a level just started). The board is left in an
// unspecified state.
SearchResult Solve(const SearchBounds& bounds);

// What the tool prints: Solve, then ShortenSolution, played once more from the same start.
SearchResult FindSolution(const SearchBounds& bounds);

// Plays a solution from the rules' current game (a level just started) and reports it as a
// result: solved when the level is finished at its end. Makes the events the demo records.
SearchResult PlaySolution(const Steps& steps, std::uint32_t finish_limit = 24000);

// From the rules' current game (a level just started): the solution with its waits shortened,
// pushes started while the board still moves, and the pushes of one block joined, each change kept
// only when the level is still finished, in fewer frames, with as many pushes.
Steps ShortenSolution(const Steps& steps);

}  // namespace solve
