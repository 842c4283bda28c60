// Determinism: a recorded game replays to the same board after every step, also after its demo
// was stored and read back. The states are compared after every frame in which the board stepped:
// inside a removal phase the frame counter stands still, so the events of a whole removal phase
// are handed over together at its first frame, and the board is frozen until it ends.
#include <gtest/gtest.h>

#include <memory>

#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tests/game/puzzle/busy_level.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace puzzle;

// The play state without the replay's place in its events (the live game has none).
PlaySnapshot state() {
  PlaySnapshot s = CaptureSnapshot();
  s.event_index = 0;
  return s;
}

// A live game: keys arrive between frames (recorded with the frame counter they arrive at).
std::vector<PlaySnapshot> play_live(std::uint32_t frames, std::uint64_t seed) {
  ClearHooks();
  StartReplay(*ParseBoardText(busy_level::TEXT));
  samples::Rng rng(seed);
  const std::uint8_t keys[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_SPACE, KEY_CTRL, JOY_LEFT, JOY_BUTTON1};
  std::vector<PlaySnapshot> seen;
  while (frame_counter < frames && !ReplayFinished()) {
    if (rng.below(6) == 0) GameKeyPlay(keys[rng.below(8)], static_cast<std::uint8_t>(rng.below(2)));
    if (ReplayFrame().stepped) seen.push_back(state());
  }
  return seen;
}

// Replays the playback demo and compares with the recorded game after every step.
void replay_and_compare(const std::vector<PlaySnapshot>& live) {
  ClearHooks();
  StartReplay(*ParseBoardText(busy_level::TEXT), std::span(playback_demo.events.data(), playback_demo.event_count));
  std::size_t i = 0;
  while (i < live.size()) {
    if (!ReplayFrame().stepped) continue;
    ASSERT_EQ(state(), live[i]) << "frame " << live[i].frame_counter;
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
