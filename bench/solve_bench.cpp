// The solver on the shipped levels, beside the rules it plays: how long a level takes to solve
// and how many states a second the search gets through, on a resting board (searched on a grid
// of kinds) and on boards with a platform or lift (searched frame by frame); the anchor is one
// headless frame of the rules on the same moving board, which the frame-by-frame search repeats
// some hundreds of times a state.
//   BM_SolveLevel/<n>   level n of the standard pack (tools/databuild/levels/standard.txt)
//   BM_SolveBonus/<n>   level n of the bonus boards
//   BM_RulesFrame       one ReplayFrame on "Ferry" (a platform level), nothing held
// Counters: states (per solve) and states_per_second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/solve/search.h"

namespace {

using namespace puzzle;

const std::vector<databuild::LevelSource>& levels(const char* source) {
  static std::map<std::string, std::vector<databuild::LevelSource>> files;
  auto& l = files[source];
  if (l.empty()) l = databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + source);
  return l;
}

void solve(benchmark::State& state, const char* source) {
  const auto& level = levels(source)[static_cast<std::size_t>(state.range(0) - 1)];
  state.SetLabel(level.name);
  std::size_t states = 0;
  for (auto _ : state) {
    ClearHooks();
    StartReplay(level.board);
    const solve::SearchResult r = solve::Solve(solve::SearchBounds{});
    if (!r.solved) state.SkipWithError("not solved");
    states = r.states;
  }
  state.counters["states"] = static_cast<double>(states);
  state.counters["states_per_second"] =
      benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SolveLevel(benchmark::State& state) { solve(state, databuild::STANDARD_LEVELS_SOURCE); }
void BM_SolveBonus(benchmark::State& state) { solve(state, databuild::BONUS_LEVELS_SOURCE); }

void BM_RulesFrame(benchmark::State& state) {
  const auto& all = levels(databuild::STANDARD_LEVELS_SOURCE);
  const auto ferry = std::find_if(all.begin(), all.end(), [](const auto& l) { return l.name == "Ferry"; });
  ClearHooks();
  StartReplay(ferry->board);
  const PlaySnapshot start = CaptureSnapshot();
  std::uint32_t frames = 0;
  for (auto _ : state) {
    if (++frames == 20000) {
      RestoreSnapshot(start);
      frames = 0;
    }
    benchmark::DoNotOptimize(ReplayFrame());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void all_levels(benchmark::internal::Benchmark* b, const char* source) {
  for (std::size_t i = 1; i <= levels(source).size(); ++i) b->Arg(static_cast<std::int64_t>(i));
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_SolveLevel)->Apply([](benchmark::internal::Benchmark* b) { all_levels(b, databuild::STANDARD_LEVELS_SOURCE); });
BENCHMARK(BM_SolveBonus)->Apply([](benchmark::internal::Benchmark* b) { all_levels(b, databuild::BONUS_LEVELS_SOURCE); });
BENCHMARK(BM_RulesFrame);

}  // namespace

BENCHMARK_MAIN();
