// Board steps per second on a busy level (falling blocks, platforms and lifts of both kinds,
// jokers, removals), headless, as the simulator, the solver and the server's demo check run
// them; beside the real-time anchor in the same run: the game itself needs 200 steps a second.
//   BM_UpdateBoard      the rules' step alone
//   BM_ReplayFrame      a whole headless replay frame: the due events, the step and the board's
//                       draw logic
//   BM_SnapshotRestore  putting a play-state snapshot back, as the solver does for every branch
//   BM_SnapshotCapture  taking one
//   BM_RealTime200      one frame every 5 ms, the game's pace
// The level is played with a recorded key script and started again every 3000 frames (the
// restart puts the start's snapshot back and is counted in).
#include <benchmark/benchmark.h>

#include <chrono>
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
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / 200.0,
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
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / 200.0,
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

// The anchor: the game's own pace, one frame per 5 ms of real time.
void BM_RealTime200(benchmark::State& state) {
  restart();
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ReplayFrame();
    next += std::chrono::microseconds(5000);
    while (std::chrono::steady_clock::now() < next) {
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(BM_UpdateBoard);
BENCHMARK(BM_ReplayFrame);
BENCHMARK(BM_SnapshotRestore);
BENCHMARK(BM_SnapshotCapture);
BENCHMARK(BM_RealTime200)->Iterations(200)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
