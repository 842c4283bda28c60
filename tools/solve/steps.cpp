// The solution notation and its player.
#include "tools/solve/steps.h"

#include <charconv>

#include "game/puzzle/board_frame.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tools/solve/idle_frames.h"

namespace solve {

using namespace puzzle;

namespace {

// Reads and writes the step notation and plays steps through the rules as key events. ParseSteps
// cuts the text into words, and read_step takes each apart from the front, its helpers removing
// what they have read. StepPlayer::run turns a step into cursor walks, key presses and waits on
// the rules' current game. Time passes through frame(), or through skip_idle() in a search; both
// note whether the frame counter moved, which key() needs before it logs an event and sends it.
bool read_number(std::string_view& s, unsigned& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end == s.data()) return false;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return true;
}

// "X,Y" at the front of `s`, inside the board.
bool read_cell(std::string_view& s, std::uint8_t& x, std::uint8_t& y) {
  unsigned a = 0, b = 0;
  if (!read_number(s, a) || s.empty() || s.front() != ',') return false;
  s.remove_prefix(1);
  // The range is tested before narrowing to eight bits; otherwise column 257 would pass as column
  // 1.
  if (!read_number(s, b) || a < 1 || a > BOARD_COLUMNS || b < 1 || b > BOARD_ROWS) return false;
  x = static_cast<std::uint8_t>(a);
  y = static_cast<std::uint8_t>(b);
  return true;
}

// A word must be used up completely, so "wait:5x" is refused. "3,4<<!" gives x 3, y 4, settle
// false, dx -1 and cells 2.
std::optional<Step> read_step(std::string_view s) {
  Step step;
  if (s.rfind("wait:", 0) == 0) {
    s.remove_prefix(5);
    unsigned n = 0;
    if (!read_number(s, n) || !s.empty()) return std::nullopt;
    step.kind = Step::wait;
    step.frames = n;
    return step;
  }
  if (s.rfind("at:", 0) == 0) {
    s.remove_prefix(3);
    step.kind = Step::at;
    if (!read_cell(s, step.x, step.y) || !s.empty()) return std::nullopt;
    return step;
  }
  if (!read_cell(s, step.x, step.y) || s.empty()) return std::nullopt;
  if (s.back() == '!') {
    step.settle = false;
    s.remove_suffix(1);
  }
  // Tested for empty again because "3,4!" has nothing left once its mark is removed, and front()
  // needs a character. Mixed arrows such as "<>" are refused here.
  if (s.empty() || s.size() > 8 || s.find_first_not_of(s.front()) != std::string_view::npos) return std::nullopt;
  if (s.front() != '<' && s.front() != '>') return std::nullopt;
  step.dx = s.front() == '<' ? -1 : 1;
  step.cells = static_cast<std::uint8_t>(s.size());
  return step;
}

}  // namespace

// Text without words gives an empty solution, not an error; one unreadable word discards the steps
// read before it.
std::optional<Steps> ParseSteps(std::string_view text, std::string* error) {
  Steps steps;
  while (true) {
    const auto skip = text.find_first_not_of(" \t\r\n");
    if (skip == std::string_view::npos) break;
    text.remove_prefix(skip);
    // The last word has no white space after it; the search then gives npos, and min turns that
    // into the end of the text.
    const auto stop = std::min(text.find_first_of(" \t\r\n"), text.size());
    const std::string_view word = text.substr(0, stop);
    text.remove_prefix(stop);
    const auto step = read_step(word);
    if (!step) {
      if (error)
        *error = "a step that does not read: \"" + std::string(word) +
                 "\" (X,Y followed by up to eight '<' or '>' and an optional '!', wait:N or at:X,Y)";
      return std::nullopt;
    }
    steps.push_back(*step);
  }
  return steps;
}

// ParseSteps reads a push back only if it has 1 to 8 cells: with 0 no arrow is written.
std::string FormatSteps(const Steps& steps) {
  std::string out;
  for (const Step& s : steps) {
    if (!out.empty()) out += ' ';
    switch (s.kind) {
      case Step::wait: out += "wait:" + std::to_string(s.frames); break;
      case Step::at: out += "at:" + std::to_string(s.x) + "," + std::to_string(s.y); break;
      case Step::push:
        out += std::to_string(s.x) + "," + std::to_string(s.y) + std::string(s.cells, s.dx < 0 ? '<' : '>');
        if (!s.settle) out += '!';
        break;
    }
  }
  return out;
}

int PushCount(const Steps& steps) {
  int n = 0;
  for (const Step& s : steps)
    if (s.kind == Step::push) n += s.cells;
  return n;
}

std::uint32_t ReferenceScore(std::uint32_t level_score, std::uint32_t frames) {
  // Part seconds are dropped: 3050 frames are 15 seconds, a bonus of (119 - 15) * 20 = 2080. From
  // 120 seconds on, the test below keeps the unsigned subtraction from wrapping around.
  const std::uint32_t seconds = frames / 200;
  return level_score + (seconds < 120 ? (119 - seconds) * 20 : 0);
}

void StepPlayer::frame() {
  const std::uint32_t before = frame_counter;
  // A nonzero holding means the cursor is free. With a block held, even a search plays the full
  // frame.
  if (search_frames && play.holding != 0) {
    // The board's draw only animates pictures and moves the cursor onto a held block: with the
    // cursor free the rules go on the same without it.
    if (!play.removal_phase) {
      ++frame_counter;
      UpdateBoard();
    } else {
      AdvanceRemovalPhase();
    }
    board.clear_marks();
  } else {
    ReplayFrame();
  }
  counter_moved_ = frame_counter != before;
}

std::uint32_t StepPlayer::skip_idle(std::uint32_t limit) {
  // A solution that is kept has to play its idle frames one by one.
  if (!search_frames) return 0;
  const std::uint32_t skipped = SkipIdleFrames(limit);
  if (skipped > 0) counter_moved_ = true;
  return skipped;
}

void StepPlayer::ready_for_keys() {
  // A frame that left the counter standing (a removal phase) must be followed by one that moves
  // it before keys go out; at most a removal phase's length, which headless is one frame.
  for (int guard = 0; !counter_moved_ && guard < 100000; ++guard) frame();
}

void StepPlayer::key(std::uint8_t code, std::uint8_t up) {
  // This may play frames, so it comes before the counter is read for the event.
  ready_for_keys();
  events.push_back(DemoEvent{frame_counter, code, up});
  ReplayKey(code, up);
}

bool StepPlayer::at_rest() {
  if (play.removal_phase) return false;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      // Other cells matter only as the support of a block.
      if (!is_block(c.kind)) continue;
      const Cell& below = board.at(x, y + 1);
      // At rest, and on something at rest: a block just pushed over a gap has not begun to fall.
      if (c.state != STATE_REST || c.offset != 0 || below.kind == KIND_EMPTY || below.state != STATE_REST) return false;
    }
  return true;
}

// The limit counts rounds, not frames: a round that finds rest, plays a frame and finds movement
// again plays a second one.
bool StepPlayer::settle(std::uint32_t limit) {
  for (std::uint32_t tries = 0; tries < limit; ++tries) {
    if (ReplayFinished()) return true;
    if (at_rest()) {
      frame();
      if (at_rest()) return true;
    }
    frame();
  }
  failure = "the board never came to rest";
  return false;
}

bool StepPlayer::finish(std::uint32_t limit) {
  for (std::uint32_t i = 0; i < limit && !ReplayFinished(); ++i) frame();
  if (!ReplayFinished()) failure = "the level is not finished";
  return ReplayFinished();
}

// From 2,3 to 5,4 the first frame moves both axes and two more move only the column. The guard
// ends a walk in which the cursor does not follow the keys, and the check after the loop reports
// it.
bool StepPlayer::walk_to(int x, int y) {
  if (x < CURSOR_MIN_X || x > CURSOR_MAX_X || y < CURSOR_MIN_Y || y > CURSOR_MAX_Y) {
    failure = "the cursor cannot reach " + std::to_string(x) + "," + std::to_string(y);
    return false;
  }
  for (int guard = 0; guard < 40 && (play.cx != x || play.cy != y); ++guard) {
    const std::uint8_t across = play.cx < x ? KEY_RIGHT : play.cx > x ? KEY_LEFT : 0;
    const std::uint8_t along = play.cy < y ? KEY_DOWN : play.cy > y ? KEY_UP : 0;
    if (across) key(across, 0);
    if (along) key(along, 0);
    frame();
    if (across) key(across, 1);
    if (along) key(along, 1);
  }
  if (play.cx != x || play.cy != y) {
    failure = "the cursor cannot reach " + std::to_string(x) + "," + std::to_string(y);
    return false;
  }
  return true;
}

namespace {

// The caller's variables are the loop counters: when no block is held they end one past the last
// column and row, so they are usable only after true.
bool held_position(int& x, int& y) {
  for (y = 1; y <= BOARD_ROWS; ++y)
    for (x = 1; x <= BOARD_COLUMNS; ++x)
      if (is_block(board.at(x, y).kind) && board.at(x, y).held == HELD) return true;
  return false;
}

std::string cell_name(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

bool StepPlayer::push(int x, int y, int dx, int cells) {
  if (!walk_to(x, y)) return false;
  key(KEY_SPACE, 0);
  int hx = 0, hy = 0;
  // Here holding must be 0, the value while a block is held, and the board must show the held cell
  // too.
  if (play.holding != 0 || !held_position(hx, hy)) {
    failure = "no block to grab at " + cell_name(x, y);
    return false;
  }
  const std::uint8_t arrow = dx < 0 ? KEY_LEFT : KEY_RIGHT;
  for (int n = 0; n < cells; ++n) {
    key(arrow, 0);
    int nx = hx, ny = hy;
    // held_position refreshes nx before it is compared, so the wait ends when the block changes
    // column, vanishes or exceeds the limit.
    for (std::uint32_t i = 0; i < PUSH_WAIT_LIMIT && held_position(nx, ny) && nx == hx; ++i) frame();
    key(arrow, 1);
    // Tested before the column, since nx means nothing without a held block. The cells still to go
    // are dropped and the push counts as made.
    if (!held_position(nx, ny)) break;  // the held block vanished in a match
    if (nx == hx) {
      key(KEY_SPACE, 1);
      failure = "the block at " + cell_name(hx, hy) + " cannot be pushed";
      return false;
    }
    // The next cell is measured from here: a block pushed left twice from column 5 goes to 4, then
    // 3. The row is taken over as well, as it may have changed on the way.
    hx = nx, hy = ny;
  }
  key(KEY_SPACE, 1);
  return true;
}

bool StepPlayer::run(const Step& step) {
  switch (step.kind) {
    case Step::wait:
      for (std::uint32_t i = 0; i < step.frames; ++i) frame();
      return true;
    case Step::at:
      for (std::uint32_t i = 0; i < AT_LIMIT; ++i) {
        const Cell& c = board.at(step.x, step.y);
        // Looked at before a frame is played, so a platform already standing there costs no time.
        if ((is_platform(c.kind) || is_lift(c.kind)) && c.offset == 0) return true;
        frame();
      }
      failure = "no platform arrives at " + cell_name(step.x, step.y);
      return false;
    case Step::push:
      if (!push(step.x, step.y, step.dx, step.cells)) return false;
      return !step.settle || settle();
  }
  return false;
}

// Stops at the first step that fails, leaving its reason in failure and the events sent so far in
// place.
bool StepPlayer::run(const Steps& steps) {
  for (const Step& s : steps)
    if (!run(s)) return false;
  return true;
}

}  // namespace solve
