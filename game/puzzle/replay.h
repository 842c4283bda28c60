// The one replay: a level of a pack or a text board played through the rules, headless, with key
// events handed over as the game's demo playback hands them over, and a snapshot of the whole play
// state that can be taken and put back. Every program that plays a level without the game screen
// uses it: the simulator, the level solver, the server's demo check, the tests, the fuzz targets
// and the benchmark, so that none of them can step a level differently from the others.
//
// Two ways in:
//   - whole replays: StartReplay with the events, then RunReplay, which stops when the level is
//     finished or the frame counter reaches the limit, and reports what the simulator prints;
//   - stepping, for callers that choose the keys as they go (the solver, tests): StartReplay
//     without events, then ReplayKey for each key arriving before the next frame and
//     ReplayFrame for each frame; CaptureSnapshot and RestoreSnapshot to search from a state.
//
// Threads: the puzzle's state is process-wide (the board, the play state, the frame counter, the
// replay's events and the procedure variables of hooks.h are module variables). One replay at a
// time per process: a program that replays on several threads must run every replay, from
// StartReplay to its last use of the result or snapshot, under one lock or on one worker thread,
// and never while the game plays. Parallel searches run in several processes.
//
// Hooks: the replay runs with the procedure variables as they are plugged. Left empty (the
// default), a removal phase lasts one frame and nothing is drawn or heard, which is how the
// simulator, the solver and the server replay games.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <vector>

#include "game/puzzle/board.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/rules.h"

namespace puzzle {

// When no frame limit is given: 24000 frames after the last event (24000 without events), at
// most this many.
inline constexpr std::uint32_t REPLAY_TAIL_FRAMES = 24000;
inline constexpr std::uint32_t REPLAY_MAX_FRAMES = 10000000;
std::uint32_t DefaultFrameLimit(std::span<const DemoEvent> events);

// Builds the board (level `level` of `pack`, or a text board) and starts the level as the game
// does (its rules reset, the first draw). `events` are handed over by RunReplay and ReplayFrame,
// each at the start of the frame whose counter reads its frame number, in order; an event whose
// frame has already passed stops the hand-over, as in the game. The caller keeps them alive
// while the replay runs.
void StartReplay(const PackRecord& pack, int level, std::span<const DemoEvent> events = {});
void StartReplay(const TextBoard& board, std::span<const DemoEvent> events = {});
// The same on the board as it stands (built by other means; the editor's test play passes its
// variant).
void StartReplayOnBoard(std::span<const DemoEvent> events = {}, PlayVariant variant = PlayVariant::game);

// A key arriving now, before the next frame: what the game's key routine does with a play key
// (nothing is recorded).
void ReplayKey(std::uint8_t key, std::uint8_t up);

// What one frame did.
struct FrameFacts {
  bool stepped = false;        // the board stepped (not a removal-phase frame)
  std::uint16_t removed = 0;   // blocks this frame's step removed (0: no removal)
};

// One frame: the due events, then the frame as the game screen runs it.
FrameFacts ReplayFrame();

// The level is over: done, and its last removal phase has ended.
bool ReplayFinished();

struct Removal {
  std::uint32_t frame = 0;  // the frame counter of the step that removed them
  std::uint32_t count = 0;
  std::uint32_t points() const { return 50u * count * count; }
  bool operator==(const Removal&) const = default;
};

// What a replay found: what tumblix-sim prints.
struct ReplayResult {
  bool done = false;            // the level is finished
  std::uint32_t score = 0;      // the level score (the removals' points)
  std::uint32_t frames = 0;     // the frame counter when finished or stopped
  std::vector<Removal> removals;
  bool operator==(const ReplayResult&) const = default;
};

// Runs frames until the level is finished or the frame counter reaches `frame_limit`; calls
// `after_frame` (when given) after each frame.
ReplayResult RunReplay(std::uint32_t frame_limit, const std::function<void()>& after_frame = {});

// The whole play state: the playing layer with its redraw marks and block counts, the play state,
// the frame counter and the replay's place in its events. A plain value of about 5 KB, cheap to
// copy. The background layer is left out: it never changes once a level is built. Neither are
// the events themselves (the caller's) nor the recording demo.
struct PlaySnapshot {
  std::array<std::array<Cell, GRID_COLUMNS>, GRID_ROWS> cells;
  std::array<std::uint16_t, GRID_ROWS> marks;
  std::array<std::uint8_t, KIND_JOKER + 1> block_counts;
  PlayState play;
  std::uint32_t frame_counter = 0;
  std::uint32_t event_index = 0;
  bool operator==(const PlaySnapshot&) const = default;
};

PlaySnapshot CaptureSnapshot();
void CaptureSnapshot(PlaySnapshot& into);  // into a snapshot the caller reuses
void RestoreSnapshot(const PlaySnapshot& snapshot);

// Snapshots print as their board and the play state's fields in test failures.
void PrintTo(const PlaySnapshot& snapshot, std::ostream* out);

}  // namespace puzzle
