// Board steps per second on a busy level (falling blocks, platforms and lifts of both kinds,
// jokers, removals), headless, as the simulator, the solver and the server's demo check run
// them; beside the real-time anchor in the same run: the game itself needs 200 steps a second.
//   BM_UpdateBoard   the rules' step alone
//   BM_BoardFrame    a whole headless frame: demo playback, the step and the board's draw logic
//   BM_RealTime200   one frame every 5 ms, the game's pace
// The level is played with a recorded key script and started again every 3000 frames (the
// restart copies the board back and is counted in).
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/puzzle/board_frame.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/rules.h"
#include "tests/puzzle/busy_level.h"
#include "tests/support/samples.h"

namespace {

using namespace puzzle;

constexpr std::uint32_t RUN_FRAMES = 3000;

struct Start {
  Board board;
  PlayState play;
};

// The busy level with a key script in the playback demo (the cursor wanders and grabs).
const Start& start() {
  static const Start s = [] {
    ClearHooks();
    BuildBoardFromText(*ParseBoardText(busy_level::TEXT));
    BeginLevelPlay();
    playback_demo = DemoRecord{};
    samples::Rng rng(11);
    const std::uint8_t keys[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_SPACE};
    std::uint32_t frame = 0;
    for (std::uint32_t i = 0; i < 600; ++i) {
      frame += 1 + rng.below(9);
      playback_demo.events[playback_demo.event_count++] = {frame, keys[rng.below(5)], static_cast<std::uint8_t>(rng.below(2))};
    }
    return Start{board, play};
  }();
  return s;
}

void restart() {
  board = start().board;
  play = start().play;
  frame_counter = 0;
  StartPlayback();
}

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

void BM_BoardFrame(benchmark::State& state) {
  restart();
  for (auto _ : state) {
    if (frame_counter >= RUN_FRAMES || LevelFinished()) restart();
    BoardFrame(GameKeyPlay);
    benchmark::DoNotOptimize(board);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / 200.0,
                                                     benchmark::Counter::kIsRate);
}

// The anchor: the game's own pace, one frame per 5 ms of real time.
void BM_RealTime200(benchmark::State& state) {
  restart();
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    BoardFrame(GameKeyPlay);
    next += std::chrono::microseconds(5000);
    while (std::chrono::steady_clock::now() < next) {
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(BM_UpdateBoard);
BENCHMARK(BM_BoardFrame);
BENCHMARK(BM_RealTime200)->Iterations(200)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
