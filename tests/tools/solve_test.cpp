// The solver on small boards whose shortest solutions are worked out by hand: it finds them, what
// it prints replays through the rules to the finish, it says so honestly when a board cannot be
// finished, and the command-line tool writes a demo that replays.
#include <gtest/gtest.h>

#include <memory>

#include "assets/files/game_folder.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "tests/support/temp_folder.h"
#include "tools/solve/search.h"
#include "tools/solve/steps.h"
#include "tools/solve/survey.h"

namespace {

using namespace puzzle;
using namespace solve;

// A board walled all round, rows 2 … 11 given from the top (each 8 cells).
std::string board(std::initializer_list<const char*> rows) {
  std::string t = "##########\n";
  int n = 0;
  for (const char* r : rows) {
    t += std::string("#") + r + "#\n";
    ++n;
  }
  for (; n < 10; ++n) t = t.substr(0, 11) + "#........#\n" + t.substr(11);
  return t + "##########\n";
}

void start(const std::string& text) {
  ClearHooks();
  StartReplay(*ParseBoardText(text));
}

TEST(SolutionNotation, ReadsAndWritesEveryStep) {
  const std::string text = "3,9<< 8,10>! wait:120 at:5,11 2,4>>>";
  const auto steps = ParseSteps(text);
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 5u);
  EXPECT_EQ((*steps)[0], (Step{Step::push, 3, 9, -1, 2, true, 0}));
  EXPECT_EQ((*steps)[1], (Step{Step::push, 8, 10, 1, 1, false, 0}));
  EXPECT_EQ((*steps)[2], (Step{Step::wait, 0, 0, 0, 0, true, 120}));
  EXPECT_EQ((*steps)[3], (Step{Step::at, 5, 11, 0, 0, true, 0}));
  EXPECT_EQ(FormatSteps(*steps), text);
  EXPECT_EQ(PushCount(*steps), 6);
  for (const char* bad : {"3,9", "3,9<>", "11,2<", "3,0>", "3,9<<<<<<<<<", "wait:", "wait:x", "at:5", "3;9<", "3,9!<"}) {
    std::string why;
    EXPECT_FALSE(ParseSteps(std::string("2,2< ") + bad, &why)) << bad;
    EXPECT_NE(why.find(bad), std::string::npos) << why;
  }
}

struct Case {
  const char* name;
  std::string text;
  int pushes;  // the fewest, worked out by hand
};

TEST(Solver, FindsTheFewestPushesAndTheyReplayToTheFinish) {
  const Case cases[] = {
      // One push joins the pair.
      {"pair", board({"........", "........", "........", "........", "........", "........", "........", "........",
                      "........", "2.2....."}),
       1},
      // Two drops from the ledge, one for each pair below it.
      {"drops", board({"........", "........", "........", "........", "........", "........", "..3.....", "..2#....",
                       "..##....", "3.2....."}),
       2},
      // A joker pairs the odd third 4.
      {"joker", board({"........", "........", "........", "........", "........", "........", "........", "........",
                       "........", "4.4.4.J."}),
       2},
      // Pushed onto the lift, the 5 rides up to its partner on the shelf.
      {"lift", board({"..5.....", "..#.....", "........", "........", "........", "........", "........", "........",
                      "..5.....", "..#v#..."}),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.text);
    const SearchResult r = FindSolution(SearchBounds{});
    ASSERT_TRUE(r.solved) << r.stopped;
    EXPECT_EQ(r.pushes, c.pushes) << FormatSteps(r.steps);
    EXPECT_EQ(r.score, ReferenceScore(r.level_score, r.frames));

    // The events it made replay on their own, as a demo does.
    start(c.text);
    const std::vector<DemoEvent> events = r.events;
    StartReplay(*ParseBoardText(c.text), events);
    const ReplayResult replayed = RunReplay(DefaultFrameLimit(events));
    EXPECT_TRUE(replayed.done);
    EXPECT_EQ(replayed.frames, r.frames);
    EXPECT_EQ(replayed.score, r.level_score);

    // And its notation plays the same game.
    start(c.text);
    const SearchResult again = PlaySolution(*ParseSteps(FormatSteps(r.steps)));
    EXPECT_TRUE(again.solved);
    EXPECT_EQ(again.events, r.events);
  }
}

TEST(Solver, SaysWhyThereIsNoSolution) {
  // Two lone colours: nothing the player does removes them.
  start(board({"........", "........", "........", "........", "........", "........", "........", "........",
               "........", "2..3..2."}));
  SearchResult r = Solve(SearchBounds{});
  EXPECT_FALSE(r.solved);
  EXPECT_EQ(r.stopped, "exhausted");

  // Solvable in 4 pushes, searched with 2.
  const std::string far = board({"........", "........", "........", "........", "........", "........", "........",
                                 "........", "........", "6....6.."});
  start(far);
  SearchBounds two;
  two.max_pushes = 2;
  r = Solve(two);
  EXPECT_FALSE(r.solved);
  EXPECT_EQ(r.stopped, "pushes");

  start(far);
  SearchBounds few;
  few.max_states = 3;
  r = Solve(few);
  EXPECT_FALSE(r.solved);
  EXPECT_EQ(r.stopped, "states");
}

TEST(Solver, CountsTheFirstMovesThatLose) {
  // One cell apart: a push towards the partner wins, a push away leaves two cells to close, more
  // than the one push the bound leaves.
  start(board({"........", "........", "........", "........", "........", "........", "........", "........",
               "........", ".7.7...."}));
  SearchBounds b;
  b.max_pushes = 2;
  const FirstMoves f = SurveyFirstMoves(b);
  EXPECT_EQ(f.moves, 4);
  EXPECT_EQ(f.losing, 2);
}

TEST(SolveTool, PrintsTheSolutionAndWritesADemoThatReplays) {
  testing_support::TempGameFolder folder;
  const std::string text = board({"........", "........", "........", "........", "........", "........", "........",
                                  "........", "........", "2.2....."});
  folder.write("level.txt", text);
  const std::string dir = folder.path().string() + "/";
  const std::string tool = std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-solve";
  std::string out;
  ASSERT_EQ(testing_support::run_tool(tool + " --board " + dir + "level.txt --demo " + dir + "d.log", &out), 0) << out;
  EXPECT_NE(out.find("solution: 2,11>\npushes: 1\n"), std::string::npos) << out;

  const auto bytes = assets::read_os_file(dir + "d.log");
  auto demo = std::make_unique<DemoRecord>();
  ASSERT_TRUE(DecodeDemoFile(bytes, *demo));
  EXPECT_EQ(demo->player_name.text(), "TUMBLIX");
  ClearHooks();
  StartReplay(*ParseBoardText(text), std::span(demo->events.data(), demo->event_count));
  const ReplayResult r = RunReplay(REPLAY_MAX_FRAMES);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(demo->score, ReferenceScore(r.score, r.frames));
  EXPECT_NE(out.find("score: " + std::to_string(demo->score) + "\n"), std::string::npos) << out;

  folder.write("lone.txt", board({"........", "........", "........", "........", "........", "........", "........",
                                  "........", "........", "2..3..2."}));
  EXPECT_EQ(testing_support::run_tool(tool + " --board " + dir + "lone.txt", &out), 3);
  EXPECT_NE(out.find("no solution within the bounds: at most 14 pushes"), std::string::npos) << out;
  EXPECT_NE(out.find("the level cannot be finished"), std::string::npos) << out;
  EXPECT_EQ(testing_support::run_tool(tool + " --board", &out), 64);
}

}  // namespace
