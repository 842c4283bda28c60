// What the game screen's drawing costs of the 5 ms frame, with the default data set on the
// headless host, beside the bandwidth anchor in the same run:
//   BM_FullRedraw      DrawGameScreen and its present: every picture of the screen again
//   BM_PlayFrame       one frame of live play: a platform and a lift carrying blocks, a block
//                      that falls, the cursor animating and moved by a key every 25 frames
//   BM_RemovalFrame    one frame of a removal phase: 120 particles moving (drawn every 5th frame
//                      with the whole board), the bonus text every 2nd
//   BM_MemcpyFrame     the anchor: one memcpy of the 800 x 600 frame
// Each on the 16- and the 32-bit screen (the window on a desktop of that depth). The frame
// routines' pacing is the headless host's virtual clock, so no time is spent waiting.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/puzzle/board_text.h"
#include "game/puzzle/rules.h"
#include "game/session/game_screen.h"
#include "game/session/screen_draw.h"
#include "platform/display/surfaces.h"
#include "platform/host/win_defs.h"
#include "tests/game/session/session_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using session_testing::Player;

const std::string MOVERS =
    "##########\n#2...3..4#\n#...5....#\n#..3..2..#\n#........#\n#.<......#\n"
    "#.....4..#\n#......v.#\n#........#\n#........#\n#2.......#\n##########\n";
const std::string REMOVAL =
    "##########\n#........#\n#........#\n#........#\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#...5....#\n#.2222.3.#\n##########\n";

// The game running on a screen of one depth.
struct Game {
  std::unique_ptr<testing_support::TempGameFolder> folder;
  std::uint32_t depth = 0;
} game;

void stop_game() {
  if (game.depth == 0) return;
  session_testing::StopRun();
  session_testing::ReleaseHost();
  game = Game{};
}

void play_on(std::uint32_t depth, const std::string& board) {
  if (game.depth != depth) {
    stop_game();
    game.folder = std::make_unique<testing_support::TempGameFolder>();
    session_testing::ResetHost();
    session_testing::MakeGameFolder(game.folder->path(), {Player("Ann")}, true, depth, false);
    session_testing::StartRun(true, 1);
    game.depth = depth;
  }
  puzzle::BuildBoardFromText(*puzzle::ParseBoardText(board));
  session::StartLevel();
}

void BM_FullRedraw(benchmark::State& state) {
  play_on(static_cast<std::uint32_t>(state.range(0)), MOVERS);
  for (auto _ : state) session::DrawGameScreen();
}

void BM_PlayFrame(benchmark::State& state) {
  play_on(static_cast<std::uint32_t>(state.range(0)), MOVERS);
  std::uint32_t i = 0;
  for (auto _ : state) {
    if (++i % 25 == 0) {
      const std::uint32_t key = (i / 25) % 2 ? dxsystem::VK_RIGHT : dxsystem::VK_LEFT;
      session::GameKey(key, 0);
      session::GameFrame();
      session::GameKey(key, 1);
    } else {
      session::GameFrame();
    }
    if (i % 3000 == 0) {
      state.PauseTiming();
      play_on(game.depth, MOVERS);
      state.ResumeTiming();
    }
  }
}

void BM_RemovalFrame(benchmark::State& state) {
  play_on(static_cast<std::uint32_t>(state.range(0)), REMOVAL);
  for (auto _ : state) {
    if (!puzzle::play.removal_phase) {
      state.PauseTiming();
      play_on(game.depth, REMOVAL);
      session::GameFrame();  // the step that finds the four blocks
      state.ResumeTiming();
    }
    session::GameFrame();
  }
}

void BM_MemcpyFrame(benchmark::State& state) {
  play_on(static_cast<std::uint32_t>(state.range(0)), MOVERS);
  const std::size_t bytes = std::size_t{800} * 600 * dxsystem::back_buffer->format.bytes_pp();
  std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void depths(benchmark::internal::Benchmark* b) { b->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_FullRedraw)->Apply(depths);
BENCHMARK(BM_PlayFrame)->Apply(depths);
BENCHMARK(BM_RemovalFrame)->Apply(depths);
BENCHMARK(BM_MemcpyFrame)->Apply(depths);

}  // namespace

// The game's sound thread must be stopped before the process ends.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  stop_game();
  benchmark::Shutdown();
  return 0;
}
