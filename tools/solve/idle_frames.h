// Stretches of frames that change nothing but offsets and countdowns, jumped over in one go. The
// search spends most of its frames waiting: for platforms and lifts, which step one pixel every
// four frames between the cells they stand in, and for blocks falling between two cells. In such
// a stretch every record stays in its cell and keeps its state; the moving ones only count their
// pixels: a platform or lift in the middle of a cell with the blocks it carries, a block falling
// freely in the middle of a cell with the blocks falling in step above it. Everything else either
// waits for its countdown or finds nothing to do when it runs out (a block resting on something,
// or riding with what carries it), and the matching finds nothing. Such a stretch ends before the
// first step that would move a record into another cell, change a state, let a block board or a
// lift turn, or start a removal. The board is left exactly as the frames one by one would leave it
// (headless, cursor free, nothing drawn: the search's frames), which the solver's tests check
// frame by frame on moving boards.
#pragma once

#include <cstdint>

namespace solve {

// Jumps over the frames ahead that only count, at most `limit`, and returns how many: 0 when the
// next frame may do more (or the cursor holds a block, a move is requested, a removal phase
// runs), and then nothing has changed.
std::uint32_t SkipIdleFrames(std::uint32_t limit);

}  // namespace solve
