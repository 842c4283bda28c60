// The one replay: starting a level, handing over events, stepping frames, the facts of a whole
// replay, and the play-state snapshot.
#include "game/puzzle/replay.h"

#include <algorithm>

#include "game/puzzle/board_frame.h"

namespace puzzle {

namespace {

// Plays a level frame by frame from a list of key events and saves or restores the state between
// frames. Starting a replay sets the event list and its index; each frame first hands over the due
// events through PlayKeys, then runs the board, and RunReplay repeats this and collects the
// removals. The list is a view of the caller's storage, and the index is the only part of it that
// a snapshot carries.
std::span<const DemoEvent> replay_events;
std::uint32_t replay_index = 0;

}  // namespace

std::uint32_t DefaultFrameLimit(std::span<const DemoEvent> events) {
  if (events.empty()) return REPLAY_TAIL_FRAMES;
  const std::uint64_t last = events.back().frame;
  // Added in 64 bits so that a late event cannot wrap: frame 4294967295 plus 24000 is cut to
  // 10000000 rather than becoming a small limit.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(last + REPLAY_TAIL_FRAMES, REPLAY_MAX_FRAMES));
}

void StartReplay(const PackRecord& pack, int level, std::span<const DemoEvent> events) {
  BuildLevelBoard(pack, level, PlayVariant::game);
  StartReplayOnBoard(events);
}

void StartReplay(const TextBoard& board, std::span<const DemoEvent> events) {
  BuildBoardFromText(board, PlayVariant::game);
  StartReplayOnBoard(events);
}

void StartReplayOnBoard(std::span<const DemoEvent> events, PlayVariant variant) {
  BeginLevelPlay(variant);
  replay_events = events;
  replay_index = 0;
}

void ReplayKey(std::uint8_t key, std::uint8_t up) { PlayKeys(key, up); }

FrameFacts ReplayFrame() {
  PlaybackStep(replay_events, replay_index, PlayKeys);
  FrameFacts facts;
  // Read before BoardFrame, which can change the phase.
  facts.stepped = !play.removal_phase;
  BoardFrame();
  // A phase that began in this frame came from its step. The burst that clears a finished board
  // starts one too, but with a count of 0, so RunReplay does not list it.
  if (facts.stepped && play.removal_phase) facts.removed = play.removal_count;
  return facts;
}

bool ReplayFinished() { return LevelFinished(); }

ReplayResult RunReplay(std::uint32_t frame_limit, const std::function<void()>& after_frame) {
  ReplayResult result;
  // Tested before each frame, so a limit of 0 or a finished level runs none.
  while (!ReplayFinished() && frame_counter < frame_limit) {
    const FrameFacts facts = ReplayFrame();
    if (facts.removed > 0) result.removals.push_back({frame_counter, facts.removed});
    if (after_frame) after_frame();
  }
  result.done = ReplayFinished();
  result.score = play.level_score;
  result.frames = frame_counter;
  return result;
}

void CaptureSnapshot(PlaySnapshot& into) {
  into.cells = board.cells;
  into.marks = board.marks;
  into.block_counts = board.block_counts;
  into.play = play;
  into.frame_counter = frame_counter;
  into.event_index = replay_index;
}

PlaySnapshot CaptureSnapshot() {
  PlaySnapshot s;
  CaptureSnapshot(s);
  return s;
}

// Puts back the index but not the events or the background, so the same level must be built and
// the same event list set as at the capture.
void RestoreSnapshot(const PlaySnapshot& s) {
  board.cells = s.cells;
  board.marks = s.marks;
  board.block_counts = s.block_counts;
  play = s.play;
  frame_counter = s.frame_counter;
  replay_index = s.event_index;
}

void PrintTo(const PlaySnapshot& s, std::ostream* out) {
  Board b;
  b.cells = s.cells;
  PrintTo(b, out);
  const PlayState& p = s.play;
  *out << "frame " << s.frame_counter << ", event " << s.event_index << ", cursor (" << int(p.cx) << ", " << int(p.cy)
       << ") " << (p.holding == 0 ? "holding" : "free") << ", requests " << (p.left ? "L" : "") << (p.up ? "U" : "")
       << (p.right ? "R" : "") << (p.down ? "D" : "") << (p.removal_phase ? ", removal phase" : "")
       << (p.level_done ? ", level done" : "") << ", score " << p.level_score << ", cursor animation "
       << p.cursor_frame << "/" << p.cursor_countdown << "/" << int(p.cursor_frames_left) << ", redraw countdowns "
       << p.board_redraw_countdown << "/" << p.bonus_text_countdown << '\n';
}

}  // namespace puzzle
