// A busy level for replays and measurements: falling blocks, platforms and lifts of both kinds,
// jokers, and removals soon after the start.
#pragma once

namespace busy_level {

inline constexpr const char* TEXT =
    "##########\n"
    "#3.4J5.2.#\n"
    "#2.3#4.5.#\n"
    "#<.#..v..#\n"
    "#..5..3..#\n"
    "#.#4#.2.2#\n"
    "#...^....#\n"
    "#3.2..4..#\n"
    "#.<...#.5#\n"
    "#4.J..3..#\n"
    "#5.2.v.4.#\n"
    "##########\n";

}  // namespace busy_level
