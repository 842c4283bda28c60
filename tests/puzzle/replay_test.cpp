// Determinism: a recorded game replays to the same board after every step, also after its demo
// was stored and read back. The states are compared after every frame in which the board stepped:
// inside a removal phase the frame counter stands still, so the events of a whole removal phase
// are handed over together at its first frame, and the board is frozen until it ends.
#include <gtest/gtest.h>

#include <memory>

#include "game/puzzle/board_frame.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/rules.h"
#include "tests/puzzle/busy_level.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace puzzle;

struct Snapshot {
  Board board;
  PlayState play;
  std::uint32_t frame;
  bool operator==(const Snapshot&) const = default;
};

void start_busy_level() {
  ClearHooks();
  BuildBoardFromText(*ParseBoardText(busy_level::TEXT));
  BeginLevelPlay();
}

// A live game: keys arrive between frames (recorded with the frame counter they arrive at).
std::vector<Snapshot> play_live(std::uint32_t frames, std::uint64_t seed) {
  start_busy_level();
  samples::Rng rng(seed);
  const std::uint8_t keys[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_SPACE, KEY_CTRL, JOY_LEFT, JOY_BUTTON1};
  std::vector<Snapshot> seen;
  while (frame_counter < frames && !LevelFinished()) {
    if (rng.below(6) == 0) GameKeyPlay(keys[rng.below(8)], static_cast<std::uint8_t>(rng.below(2)));
    const bool steps = !play.removal_phase;
    BoardFrame();
    if (steps) seen.push_back({board, play, frame_counter});
  }
  return seen;
}

// Replays the playback demo and compares with the recorded game after every step.
void replay_and_compare(const std::vector<Snapshot>& live) {
  start_busy_level();
  StartPlayback();
  std::size_t i = 0;
  while (i < live.size()) {
    const bool steps = !play.removal_phase;
    BoardFrame(GameKeyPlay);
    if (!steps) continue;
    const Snapshot now{board, play, frame_counter};
    ASSERT_TRUE(now == live[i]) << "frame " << live[i].frame << "\nrecorded:"
                                << FormatBoardText(TextOfBoard(live[i].board))
                                << "replayed:" << FormatBoardText(TextOfBoard(board));
    ++i;
  }
}

TEST(Replay, ARecordedGameReplaysStepByStep) {
  for (std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    const auto live = play_live(4000, seed);
    ASSERT_GT(recording_demo.event_count, 100u);
    ASSERT_GT(live.back().play.level_score, 0u);
    playback_demo = recording_demo;
    replay_and_compare(live);
    replay_and_compare(live);  // and again
  }
}

TEST(Replay, AStoredDemoReplaysToTheSameResult) {
  testing_support::TempGameFolder folder;
  const auto live = play_live(4000, 7);
  ASSERT_TRUE(SaveDemo(recording_demo, "ANNA", 100, 9, 1));
  auto loaded = std::make_unique<DemoRecord>();
  ASSERT_TRUE(LoadDemo(9, 1, *loaded));
  playback_demo = *loaded;
  replay_and_compare(live);
}

}  // namespace
