// The shipped packs as a player meets them: every level is finished by the solution its file
// gives, played through the rules as a player at the keyboard would; nothing vanishes before the
// first move; and the packs are what they promise: enough levels, every colour, an author on
// each, no two boards alike, a rising curve that ends in levels of six pushes and more.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/puzzle/board_text.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/solve/steps.h"

namespace {

using namespace puzzle;

// The sizes of the removals of a game, in order, heard as the rules play the removal sound.
std::string removals;
void on_sound(Sound s) {
  if (s == Sound::quake) removals += (removals.empty() ? "" : "+") + std::to_string(play.removal_count);
}

std::vector<databuild::LevelSource> levels_of(const char* source) {
  return databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + source);
}

// A push count per level, from its solution.
std::vector<int> pushes_of(const std::vector<databuild::LevelSource>& levels) {
  std::vector<int> pushes;
  for (const auto& level : levels) {
    const auto steps = solve::ParseSteps(level.solution);
    pushes.push_back(steps ? solve::PushCount(*steps) : -1);
  }
  return pushes;
}

void every_level_is_finished_by_its_solution(const char* source) {
  const auto levels = levels_of(source);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& level = levels[i];
    SCOPED_TRACE("level " + std::to_string(i + 1) + " \"" + level.name + "\"");
    ClearHooks();
    removals.clear();
    play_sound = on_sound;
    // Nothing happens on its own: no pair touches at the start, nothing stands over a gap, and
    // no platform or lift brings two together (3000 frames: the longest lift's round trip).
    StartReplay(level.board);
    solve::StepPlayer idle;
    for (int k = 0; k < 3000; ++k) idle.frame();
    EXPECT_TRUE(removals.empty()) << "blocks vanish before any move";

    StartReplay(level.board);
    std::string error;
    const auto steps = solve::ParseSteps(level.solution, &error);
    ASSERT_TRUE(steps) << error;
    solve::StepPlayer player;
    ASSERT_TRUE(player.run(*steps)) << player.failure << "\n" << FormatBoardText(TextOfBoard());
    EXPECT_TRUE(player.finish(24000)) << "blocks left:\n" << FormatBoardText(TextOfBoard());
    std::printf("level %2zu %-24s %2d pushes, score %6u in %5u frames, removals %s\n", i + 1, level.name.c_str(),
                solve::PushCount(*steps), play.level_score, frame_counter, removals.c_str());
  }
}

TEST(StandardLevels, EveryLevelIsFinishedByItsSolution) {
  every_level_is_finished_by_its_solution(databuild::STANDARD_LEVELS_SOURCE);
}

TEST(BonusLevels, EveryLevelIsFinishedByItsSolution) {
  every_level_is_finished_by_its_solution(databuild::BONUS_LEVELS_SOURCE);
}

TEST(ShippedPacks, HoldWhatThePlayerIsPromised) {
  const auto standard = levels_of(databuild::STANDARD_LEVELS_SOURCE);
  const auto bonus = levels_of(databuild::BONUS_LEVELS_SOURCE);
  EXPECT_GE(standard.size(), 60u);
  EXPECT_GE(bonus.size(), 20u);

  std::set<std::string> boards, names;
  std::set<char> colours;
  for (const auto* pack : {&standard, &bonus})
    for (const auto& level : *pack) {
      EXPECT_TRUE(boards.insert(FormatBoardText(level.board)).second) << "\"" << level.name << "\" repeats a board";
      EXPECT_TRUE(names.insert(level.name).second) << "\"" << level.name << "\" repeats a name";
      EXPECT_FALSE(level.author.empty()) << level.name;
      for (char c : level.board.cells)
        if (c >= '2' && c <= '9') colours.insert(c);
    }
  EXPECT_EQ(colours.size(), 8u) << "every colour 2 … 9 appears";

  // The standard pack rises: its last twenty levels take six pushes or more, and every later
  // third of it takes more pushes on the whole than the one before.
  const std::vector<int> pushes = pushes_of(standard);
  for (std::size_t i = pushes.size() >= 20 ? pushes.size() - 20 : 0; i < pushes.size(); ++i)
    EXPECT_GE(pushes[i], 6) << "level " << i + 1 << " \"" << standard[i].name << "\"";
  const std::size_t third = pushes.size() / 3;
  int sums[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3 * third; ++i) sums[i / third] += pushes[i];
  EXPECT_LT(sums[0], sums[1]);
  EXPECT_LT(sums[1], sums[2]);
  for (const int p : pushes_of(bonus)) EXPECT_GE(p, 6);
}

}  // namespace
