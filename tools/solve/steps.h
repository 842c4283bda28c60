// Solutions as a player would write them down, and the one player that turns them into key
// events through the rules. A solution is a line of steps separated by spaces:
//
//   X,Y<<    walk the cursor to cell X,Y, grab the block there, push it left twice ('>' right),
//            let go, and wait until everything rests; a push waits (holding the key) until the
//            block can move, as a player holding an arrow does
//   X,Y<!    the same, but go on at once while what it set in motion still moves
//   wait:N   let N frames pass
//   at:X,Y   wait until a platform or lift stands exactly in cell X,Y
//
// Columns X count 1 … 10 from the left, rows Y 1 … 12 from the top; the cursor reaches X 2 … 9
// and Y 2 … 11. The solver writes its solutions in this form, the level files keep them, the data
// builder plays them into the reference demos and the tests play them back: one player, so the
// events are the same wherever a solution is played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/demo.h"

namespace solve {

struct Step {
  enum Kind : std::uint8_t { push, wait, at };
  Kind kind = push;
  std::uint8_t x = 0, y = 0;   // push: the block's cell; at: the platform's cell
  std::int8_t dx = 0;          // push: −1 left, +1 right
  std::uint8_t cells = 0;      // push: how many cells
  bool settle = true;          // push: wait until everything rests afterwards
  std::uint32_t frames = 0;    // wait
  bool operator==(const Step&) const = default;
};

using Steps = std::vector<Step>;

// Reads a solution; nothing, with the reason in `error`, for a step that does not read.
std::optional<Steps> ParseSteps(std::string_view text, std::string* error = nullptr);
std::string FormatSteps(const Steps& steps);
// The pushes a solution makes: one per cell a block is pushed.
int PushCount(const Steps& steps);

// Plays steps against the rules' current game, frame by frame, and keeps the key events it sent
// with the frame counter at which each was sent, ready for a demo record. Keys go out only in a
// gap after a frame that raised the frame counter (or before the first frame): a demo hands every
// event of one counter value over at one moment, so keys sent on both sides of a removal-phase
// frame would replay in another order than they were played.
class StepPlayer {
 public:
  // Bounds of the waiting inside a step (frames).
  static constexpr std::uint32_t PUSH_WAIT_LIMIT = 3000;
  static constexpr std::uint32_t SETTLE_LIMIT = 20000;
  static constexpr std::uint32_t AT_LIMIT = 5000;

  std::vector<puzzle::DemoEvent> events;
  std::string failure;  // why the last step could not be made
  // The search's frames: while the cursor is free, the board steps without the board's draw,
  // whose pictures and cursor animation decide nothing then. The frames of a solution that is
  // kept are always played in full.
  bool search_frames = false;

  // One step; false, with `failure` set, when it cannot be made.
  bool run(const Step& step);
  bool run(const Steps& steps);
  // Lets frames pass until the level is finished; false when it is not within `limit` frames.
  bool finish(std::uint32_t limit);

  void frame();
  // The search's frames only: jumps over the idle frames ahead, at most `limit`, and returns how
  // many (tools/solve/idle_frames.h).
  std::uint32_t skip_idle(std::uint32_t limit);
  // Sends a key (press: up 0, release: up 1) to the rules.
  void key(std::uint8_t code, std::uint8_t up);
  // Everything rests: no removal phase, every block at rest on something at rest.
  static bool at_rest();
  // Settles as a push step does: resting twice in a row (the step between lets a match that rest
  // allows be found), or the level finished.
  bool settle(std::uint32_t limit = SETTLE_LIMIT);
  // Walks the free cursor to (x, y), both axes at once: one frame per cell of the longer axis.
  bool walk_to(int x, int y);
  // Pushes the block at (x, y) by `cells` cells, without the settling.
  bool push(int x, int y, int dx, int cells);

 private:
  std::uint32_t counter_after_frame_ = 0;
  bool counter_moved_ = true;
  void ready_for_keys();
};

// The score a reference demo carries: the level score with the time bonus the tally gives a
// level finished at this frame count at the game's 200 frames a second (20 points for every
// whole second left of 120).
std::uint32_t ReferenceScore(std::uint32_t level_score, std::uint32_t frames);

}  // namespace solve
