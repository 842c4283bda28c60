// Every shipped level is proven by the solver itself: a search within its default bounds finishes
// the level, with no fewer pushes than the solution its file gives (so the given one is as short
// as a solution can be). One test per level; ctest runs them in shards side by side.
#include <gtest/gtest.h>

#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/solve/search.h"

namespace {

using namespace puzzle;

struct ShippedLevel {
  const char* source;
  std::size_t index;
};

std::vector<ShippedLevel> shipped_levels() {
  std::vector<ShippedLevel> all;
  for (const char* source : {databuild::STANDARD_LEVELS_SOURCE, databuild::BONUS_LEVELS_SOURCE}) {
    const auto levels = databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + source);
    for (std::size_t i = 0; i < levels.size(); ++i) all.push_back({source, i});
  }
  return all;
}

class LevelSearch : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelSearch, TheSolverFinishesItInAsFewPushesAsItsSolution) {
  const auto levels = databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + GetParam().source);
  const databuild::LevelSource& level = levels[GetParam().index];
  SCOPED_TRACE(level.name);
  const auto steps = solve::ParseSteps(level.solution);
  ASSERT_TRUE(steps);
  ClearHooks();
  StartReplay(level.board);
  const solve::SearchResult r = solve::Solve(solve::SearchBounds{});
  ASSERT_TRUE(r.solved) << r.stopped << " after " << r.states << " states";
  EXPECT_TRUE(r.shortest) << "the state bound stopped the search after " << r.states << " states";
  EXPECT_EQ(r.pushes, solve::PushCount(*steps)) << solve::FormatSteps(r.steps);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSearch, ::testing::ValuesIn(shipped_levels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                           const std::string source = info.param.source;
                           return (source.find("bonus") != std::string::npos ? std::string("bonus_") : "standard_") +
                                  std::to_string(info.param.index + 1);
                         });

}  // namespace
