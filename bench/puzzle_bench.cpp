// Board steps per second on a busy level (falling blocks, platforms and lifts of both kinds,
// jokers, removals), headless, as the simulator, the solver and the server's demo check run
// them, against the game's own pace of 200 steps a second: the "x_real_time" counter is the
// steps per second divided by 200 (a constant: a loop paced at 5 ms a step would only give 200
// back, whatever the rules cost).
//   BM_UpdateBoard      the rules' step alone
//   BM_ReplayFrame      a whole headless replay frame: the due events, the step and the board's
//                       draw logic
//   BM_SnapshotRestore  putting a play-state snapshot back, as the solver does for every branch
//   BM_SnapshotCapture  taking one; both against BM_ReplayFrame, the step a branch then costs
// The level is played with a recorded key script and started again every 3000 frames (the
// restart puts the start's snapshot back and is counted in).
#include <benchmark/benchmark.h>

#include <vector>

#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tests/game/puzzle/busy_level.h"
#include "tests/support/samples.h"

namespace {

using namespace puzzle;

constexpr std::uint32_t RUN_FRAMES = 3000;
constexpr double GAME_STEPS_PER_SECOND = 200.0;  // one step per 5 ms frame

// The busy level started with a key script (the cursor wanders and grabs).
const std::vector<DemoEvent>& script() {
  static const std::vector<DemoEvent> events = [] {
    std::vector<DemoEvent> e;
    samples::Rng rng(11);
    const std::uint8_t keys[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_SPACE};
    std::uint32_t frame = 0;
    for (std::uint32_t i = 0; i < 600; ++i) {
      frame += 1 + rng.below(9);
      e.push_back({frame, keys[rng.below(5)], static_cast<std::uint8_t>(rng.below(2))});
    }
    return e;
  }();
  return events;
}

const PlaySnapshot& start() {
  static const PlaySnapshot s = [] {
    ClearHooks();
    StartReplay(*ParseBoardText(busy_level::TEXT), script());
    return CaptureSnapshot();
  }();
  return s;
}

void restart() { RestoreSnapshot(start()); }

void BM_UpdateBoard(benchmark::State& state) {
  restart();
  std::uint32_t removals = 0;
  for (auto _ : state) {
    if (frame_counter >= RUN_FRAMES || play.level_done) restart();
    ++frame_counter;
    UpdateBoard();
    if (play.removal_phase) {
      ++removals;
      EndRemovalPhase();
    }
    benchmark::DoNotOptimize(board);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / GAME_STEPS_PER_SECOND,
                                                     benchmark::Counter::kIsRate);
  state.counters["removals"] = removals;
}

void BM_ReplayFrame(benchmark::State& state) {
  restart();
  for (auto _ : state) {
    if (frame_counter >= RUN_FRAMES || ReplayFinished()) restart();
    ReplayFrame();
    benchmark::DoNotOptimize(board);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / GAME_STEPS_PER_SECOND,
                                                     benchmark::Counter::kIsRate);
}

// A snapshot from the middle of the game, with cells in motion.
const PlaySnapshot& midgame() {
  static const PlaySnapshot s = [] {
    restart();
    while (frame_counter < 700) ReplayFrame();
    return CaptureSnapshot();
  }();
  return s;
}

void BM_SnapshotRestore(benchmark::State& state) {
  const PlaySnapshot& s = midgame();
  for (auto _ : state) {
    RestoreSnapshot(s);
    benchmark::DoNotOptimize(board);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_SnapshotCapture(benchmark::State& state) {
  RestoreSnapshot(midgame());
  PlaySnapshot into;
  for (auto _ : state) {
    CaptureSnapshot(into);
    benchmark::DoNotOptimize(into);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(BM_UpdateBoard);
BENCHMARK(BM_ReplayFrame);
BENCHMARK(BM_SnapshotRestore);
BENCHMARK(BM_SnapshotCapture);

}  // namespace

BENCHMARK_MAIN();
