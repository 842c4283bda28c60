// The rules on small text-board fixtures: matching and removal, what matching waits for,
// platforms and lifts with their loads, the held block's shifts, the end of a level, test play.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/game/puzzle/play_fixture.h"

namespace {

using namespace puzzle;
using play_fixture::Heard;
using play_fixture::Play;
using play_fixture::Removal;
using play_fixture::Script;

// A board from its interior rows 2 … 11 (8 characters each); the ring is wall.
std::string walled(std::vector<std::string> rows) {
  std::string text = "##########\n";
  rows.resize(10, "........");
  for (const auto& r : rows) text += "#" + r + "#\n";
  return text + "##########\n";
}

// Rows 2 … 11 as a list, the last given row lands on row 11.
std::vector<std::string> bottom(std::vector<std::string> rows) {
  std::vector<std::string> all(10 - rows.size(), "........");
  all.insert(all.end(), rows.begin(), rows.end());
  return all;
}

std::string empty_board() {
  std::string s;
  for (int i = 0; i < 12; ++i) s += "..........\n";
  return s;
}

struct MatchCase {
  const char* name;
  std::vector<std::string> rows;  // interior rows 2 … 11
  std::uint32_t frames;
  std::vector<Removal> removals;
  bool finished;
};

TEST_F(Play, MatchingAndWhatItWaitsFor) {
  const MatchCase cases[] = {
      {"blocks touching at a corner do not match", bottom({".2......", "2#......"}), 200, {}, false},
      {"a joker between two kinds removes all three", bottom({"3J4....."}), 20, {{1, 3, 450}}, true},
      {"jokers join each other and any colour", bottom({"J.......", "J2......"}), 20, {{1, 3, 450}}, true},
      {"a block falling elsewhere delays the removal until it lands",
       {"......5.", "........", "........", "........", "........", "........", "........", "........", "........",
        "22......"},
       400, {{369, 2, 200}}, false},
      {"a block riding a horizontal platform delays it while it is between cells",
       bottom({"....3...", "....<...", "........", "........", ".2......", "........", "2......."}), 300,
       {{158, 2, 200}}, false},
      {"a platform without a load does not delay it",
       bottom({"....<...", "........", "........", ".2......", "........", "2......."}), 300, {{82, 2, 200}},
       true},
      {"a block riding down on a lift counts as settled",
       bottom({"......4.", "......v.", "........", ".2......", "........", "2......."}), 300, {{82, 2, 200}},
       false},
      {"removals add up in the level score", bottom({"33......", "22......"}), 20, {{1, 4, 800}}, true},
      // The 3 cannot go along (a wall on its left) and stands at rest over the cell the platform
      // left, which stays reserved until the platform arrives: unsettled, it holds the 2s back
      // until it has fallen to the floor.
      {"a block at rest over a reserved cell delays every removal",
       {"........", "........", "........", "........", "...#3...", "....<...", "......2.", "........", "........",
        "......2."},
       400, {{361, 2, 200}}, false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(walled(c.rows));
    const std::string before = board_text();
    EXPECT_EQ(run_to_finish(c.frames), c.finished);
    EXPECT_EQ(play_fixture::removals, c.removals);
    std::uint32_t score = 0;
    for (const auto& r : c.removals) score += r.points;
    EXPECT_EQ(play.level_score, score);
    if (c.removals.empty()) {
      EXPECT_EQ(board_text(), before);
    }
  }
}

// A joker joins any coloured block and other jokers, nothing else: not the wall above it, not the
// resting platform or lift beside it.
TEST_F(Play, AJokerJoinsBlocksOnly) {
  const std::vector<std::string> cases[] = {
      bottom({"#.......", "J<#....."}),
      bottom({"<.......", "J#......"}),
      bottom({"v#......", "#J#....."}),
  };
  for (const auto& rows : cases) {
    SCOPED_TRACE(walled(rows));
    start(walled(rows));
    EXPECT_FALSE(run_to_finish(100));
    EXPECT_EQ(play_fixture::removals, std::vector<Removal>{});
    int jokers = 0;
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x) jokers += board.at(x, y).kind == KIND_JOKER;
    EXPECT_EQ(jokers, 1);
  }
}

TEST_F(Play, FiveBlocksScore1250AndShowTheirBonus) {
  text_width = [](std::string_view t) { return static_cast<int>(8 * t.size()); };
  start(walled(bottom({"22222..."})));
  frame();
  EXPECT_EQ(play_fixture::removals, (std::vector<Removal>{{1, 5, 1250}}));
  EXPECT_EQ(play.level_score, 1250u);
  EXPECT_EQ(play.bonus_text, "Bonus : 1250");
  EXPECT_EQ(play.bonus_text_x, (250 - 12 * 8) / 2 + 50);
  EXPECT_TRUE(play.removal_phase);
  EXPECT_EQ(std::count_if(play_fixture::bursts.begin(), play_fixture::bursts.end(),
                          [](auto& b) { return std::get<0>(b) == Burst::removal; }),
            5);
  EXPECT_NE(std::find(play_fixture::heard.begin(), play_fixture::heard.end(), Heard{1, Sound::quake}),
            play_fixture::heard.end());
}

TEST_F(Play, TheLastBlockBurstsWallsAndPlatformsAndTheLevelEndsAfterTheLastParticle) {
  play_fixture::particle_frames = 3;
  start(walled(bottom({"...v....", "<.......", "3J4....."})));
  frame();  // the removal: its particles fly for 3 frames, the counter stands still
  ASSERT_TRUE(play.removal_phase);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(play.removal_phase);
    frame();
  }
  EXPECT_FALSE(play.removal_phase);
  EXPECT_EQ(frame_counter, 1u);
  play_fixture::bursts.clear();
  frame();  // no block left: the level is done, everything else bursts
  EXPECT_TRUE(play.level_done);
  EXPECT_TRUE(play.removal_phase);
  EXPECT_EQ(play_fixture::bursts.size(), 40u + 2u);  // the ring, the platform and the lift
  EXPECT_EQ(board_text(), empty_board());
  EXPECT_EQ(play_fixture::heard.back(), (Heard{2, Sound::levcompl}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(LevelFinished());
    frame();
  }
  EXPECT_TRUE(LevelFinished());
  EXPECT_EQ(frame_counter, 2u);
}

TEST_F(Play, AnEmptyBoardEndsAtOnceEvenWithoutParticles) {
  start(empty_board());
  play_fixture::particle_frames = 5;  // no cell bursts, so no particle is ever spawned
  EXPECT_TRUE(run_to_finish(10));
  EXPECT_EQ(frame_counter, 1u);
}

struct ShiftCase {
  const char* name;
  std::vector<std::string> rows;
  int cx, cy;
  std::vector<Script> keys;
  std::uint32_t frames;
  std::vector<std::string> expected_rows;
  std::vector<std::uint32_t> shifted_at;  // frames that played the shift sound
};

TEST_F(Play, TheHeldBlocksShifts) {
  constexpr std::uint8_t G = KEY_SPACE, L = KEY_LEFT, R = KEY_RIGHT;
  const ShiftCase cases[] = {
      {"a block at rest shifts", bottom({".....5.."}), 7, 11, {{0, G, 0}, {0, L, 0}, {1, L, 1}}, 10,
       bottom({"....5..."}), {1}},
      {"never into a taken cell", bottom({"...45..."}), 6, 11, {{0, G, 0}, {0, L, 0}}, 60, bottom({"...45..."}), {}},
      {"a block falling in step with the one below shifts and falls on",
       bottom({"....7...", "....8...", "........", "........"}), 6, 8, {{0, G, 0}, {10, L, 0}}, 300,
       bottom({"........", "........", "........", "...78..."}), {11}},
      {"a freely falling block shifts only once it has landed", bottom({"....7...", "........", "........", "........"}),
       6, 8, {{0, G, 0}, {5, L, 0}}, 300, bottom({"........", "........", "........", "...7...."}), {123}},
      {"held Left shifts as soon as the cell is free",
       bottom({"......6.", "........", "..4.....", "..45...."}), 5, 11, {{0, G, 0}, {0, L, 0}}, 300,
       bottom({"........", "........", "........", "..5...6."}), {123}},
      {"right works the same way", bottom({"..5....."}), 4, 11, {{0, G, 0}, {0, R, 0}, {3, R, 1}}, 10,
       bottom({"...5...."}), {1}},
      // Falling in step with the 8, the 7 needs the cell beside it and the one below that: the
      // wall keeps it in its column until it rests on the 8, and then it goes and falls on.
      {"a falling block shifts only when both cells of the new column are free",
       bottom({"....7...", "...#8...", "........", "........"}), 6, 8, {{0, G, 0}, {10, L, 0}}, 300,
       bottom({"........", "...#....", "........", "...78..."}), {82}},
      // The platform leaves without the 3 (a wall on its left): at rest over the reserved cell, it
      // stands on something, and goes right at once; then it falls.
      {"a block at rest over a cell reserved sideways shifts",
       bottom({"...#3...", "....<...", "........", "........", "........", "........"}), 6, 6,
       {{0, G, 0}, {5, R, 0}, {6, R, 1}}, 400,
       bottom({"...#....", ".<......", "........", "........", "........", ".....3.."}), {6}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(walled(c.rows));
    play.cx = static_cast<std::uint8_t>(c.cx);
    play.cy = static_cast<std::uint8_t>(c.cy);
    keys(c.keys);
    run_to(c.frames);
    EXPECT_EQ(board_text(), walled(c.expected_rows));
    std::vector<std::uint32_t> shifted;
    for (const Heard& h : play_fixture::heard)
      if (h.sound == Sound::blockmov) shifted.push_back(h.frame);
    EXPECT_EQ(shifted, c.shifted_at);
  }
}

TEST_F(Play, AHeldBlockNeverMovesUpAndTheRequestWaitsForTheRelease) {
  start(walled(bottom({".....5.."})));
  play.cx = 7;
  play.cy = 11;
  keys({{0, KEY_CTRL, 0}, {0, KEY_UP, 0}, {10, KEY_CTRL, 1}});
  run_to(10);
  EXPECT_EQ(play.cy, 11);
  EXPECT_EQ(play.holding, 0);
  EXPECT_EQ(board.at(7, 11).held, HELD);
  frame();  // the release arrives, the waiting request is served in the same step
  EXPECT_EQ(play.holding, 1);
  EXPECT_EQ(board.at(7, 11).held, NOT_HELD);
  EXPECT_EQ(play.cy, 10);
  EXPECT_EQ(board_text(), walled(bottom({".....5.."})));
}

TEST_F(Play, GrabPressesWhileHoldingDoNothing) {
  start(walled(bottom({".....5.."})));
  play.cx = 7;
  play.cy = 11;
  keys({{0, KEY_SPACE, 0}, {3, KEY_SPACE, 0}, {5, KEY_CTRL, 0}, {7, JOY_BUTTON1, 0}});
  run_to(10);
  EXPECT_EQ(std::count_if(play_fixture::heard.begin(), play_fixture::heard.end(),
                          [](const Heard& h) { return h.sound == Sound::curlock; }),
            1);
  EXPECT_EQ(play.holding, 0);
  EXPECT_EQ(board.at(7, 11).held, HELD);
}

TEST_F(Play, TheGrabTakesThePictureFurthestInsideTheCursorCell) {
  // A block falling into the cursor cell from above, more than half-way in, wins over nothing;
  // the cursor then follows it through the draw pass.
  start(walled(bottom({"....7...", "........", "........"})));
  play.cx = 6;
  play.cy = 10;
  run_to(25);  // the 7 is 25 pixels into (6, 10)
  ASSERT_EQ(board.at(6, 9).offset, 25);
  GameKeyPlay(KEY_SPACE, 0);
  EXPECT_EQ(play.holding, 0);
  EXPECT_EQ(board.at(6, 9).held, HELD);
  for (int i = 0; i < 100; ++i) {
    frame();
    for (int y = 2; y <= 11; ++y)
      if (board.at(6, y).kind == 7) {
        EXPECT_EQ(play.cy, y) << "frame " << frame_counter;
      }
  }
  EXPECT_EQ(play.cy, 11);
  // A press with nothing within reach grabs nothing.
  GameKeyPlay(KEY_SPACE, 1);
  play.cx = 3;
  GameKeyPlay(KEY_SPACE, 0);
  EXPECT_EQ(play.holding, 1);
}

struct GrabCase {
  const char* name;
  std::vector<std::string> rows;
  int cx, cy;
  std::uint32_t frame;  // the press comes before this frame
  int held_x, held_y;   // 0: nothing grabbed
};

TEST_F(Play, TheGrabReachesBlocksComingIntoTheCursorCell) {
  const GrabCase cases[] = {
      // The platform takes the 5 along at once; by frame 25 it is 7 pixels into the cursor cell.
      {"a block sliding in from the left on a platform", bottom({".5......", ".>......"}), 4, 10, 25, 3, 10},
      {"a block at rest beside the cursor cell is out of reach", bottom({".5......", ".#......"}), 4, 10, 25, 0, 0},
      {"a block falling into the cursor cell from above", bottom({"..5.....", "........", "........"}), 4, 10, 25, 4,
       9},
  };
  for (const GrabCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(walled(c.rows));
    play.cx = static_cast<std::uint8_t>(c.cx);
    play.cy = static_cast<std::uint8_t>(c.cy);
    run_to(c.frame);
    ReplayKey(KEY_SPACE, 0);
    EXPECT_EQ(play.holding, c.held_x == 0 ? 1 : 0);
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x)
        EXPECT_EQ(board.at(x, y).held, x == c.held_x && y == c.held_y ? HELD : NOT_HELD) << x << ", " << y;
  }
}

struct CarryCase {
  const char* name;
  std::vector<std::string> rows;
  std::uint32_t frames;
  std::vector<std::string> expected;
};

// Who goes along with a platform and who stays, and what a lift finds room in.
TEST_F(Play, PlatformsAndLiftsTakeAlongWhatTheyMay) {
  const CarryCase cases[] = {
      {"a coloured block coming to rest where a platform moving left has just been boards it on the way",
       bottom({"....3...", "........", "....<..."}), 700, bottom({"........", "3.......", ">......."})},
      {"a joker there does not board; it falls once the platform has arrived",
       bottom({"....J...", "........", "....<..."}), 700, bottom({"........", "........", ">...J..."})},
      {"a block landing on a platform moving right boards it partway",
       bottom({".4......", "........", ".>......"}), 1100, bottom({"........", "......4.", "......<."})},
      {"a block whose right neighbour is taken stays; the platform goes on without it",
       bottom({".45.....", "........", ".>......"}), 400, bottom({"........", "...5....", ".4.>...."})},
      // The 5 falls into the cell beside the 3 while the platform moves: that cell is reserved, so
      // the 3 does not board; it falls when the platform has arrived, and the 5 rides instead.
      {"a block does not board into a cell reserved for a block falling into it",
       bottom({".....5..", "......3.", "........", "........", "......<."}), 400,
       bottom({"........", "........", "........", "...5....", "...<..3."})},
      {"a lift moving down carries its load into every next cell",
       {"........", "........", "....3...", "....v...", "........", "........", "........", "........", "........",
        "2......."},
       965,
       {"........", "........", "........", "........", "........", "........", "........", "........", "....3...",
        "2...v..."}},
      // The lift turns at the floor, then finds the cell above reserved by the platform that has
      // just left it: it turns again (and again) until the platform has arrived.
      {"a lift finds no room in a cell reserved sideways", bottom({"....<...", "2...v..."}), 200,
       bottom({"..<.....", "2...^..."})},
  };
  for (const CarryCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(walled(c.rows));
    run_to(c.frames);
    EXPECT_EQ(board_text(), walled(c.expected));
  }
}

// The lower lift pushes the upper one up and takes its cell: when the upper one arrives, its old
// cell is the lower lift's, still on its way, and keeps that state.
TEST_F(Play, ALiftArrivingLeavesAStateThatIsNotItsOwn) {
  start(walled(bottom({"....^...", "2...^..."})));
  run_to(152);
  ASSERT_EQ(board.at(6, 9).kind, KIND_LIFT_UP);
  ASSERT_EQ(board.at(6, 9).offset, 1);
  frame();  // the upper lift arrives
  EXPECT_EQ(board.at(6, 9).offset, 0);
  EXPECT_EQ(board.at(6, 9).state, STATE_REST);
  EXPECT_EQ(board.at(6, 10).kind, KIND_LIFT_UP);
  EXPECT_EQ(board.at(6, 10).offset, 1);
  EXPECT_EQ(board.at(6, 10).state, STATE_VERTICAL);
  run_to(156);
  EXPECT_EQ(board.at(6, 10).state, STATE_REST);
  EXPECT_EQ(board.at(6, 11).state, STATE_FREE);
}

TEST_F(Play, ABlockOnAHorizontalPlatformTravelsWithIt) {
  start(walled(bottom({"....3...", "....<...", "........", "........", "........", "........"})));
  run_to(640);
  EXPECT_EQ(board_text(), walled(bottom({"3.......", "<.......", "........", "........", "........", "........"})));
  run_to(700);  // it has turned at the wall and carries the block back
  EXPECT_EQ(board_text(), walled(bottom({"3.......", ">.......", "........", "........", "........", "........"})));
  EXPECT_EQ(board.at(2, 6).offset, board.at(2, 7).offset);
  EXPECT_GT(board.at(2, 7).offset, 0);
}

TEST_F(Play, ABlockWhoseSideIsTakenIsLeftBehindAndFalls) {
  start(walled(bottom({"...#3...", "....<...", "........", "........", "........", "........"})));
  run_to(150);
  EXPECT_EQ(board.at(6, 6).kind, 3);  // stays while the platform's old cell is reserved
  EXPECT_EQ(board.at(6, 6).offset, 0);
  run_to(600);
  EXPECT_EQ(board.at(6, 6).kind, KIND_EMPTY);
  EXPECT_EQ(board.at(6, 11).kind, 3);
}

TEST_F(Play, ALiftCarriesItsLoadUpAndTurnsAtTheTop) {
  start(walled(bottom({"........", "........", "........", "........", "........", "........", "........",
                       "........", "...3....", "...^...."})));
  run_to(1272);
  EXPECT_EQ(board.at(5, 2).kind, 3);
  EXPECT_EQ(board.at(5, 3).kind, KIND_LIFT_UP);
  EXPECT_EQ(board.at(5, 3).offset, 0);
  run_to(1273);
  EXPECT_EQ(board.at(5, 3).kind, KIND_LIFT_DOWN);
}

// The load rides down in step and enters each next cell in the very step the lift does, carried:
// it does not fall there (and so does not land with a sound).
TEST_F(Play, ALiftMovingDownTakesItsLoadIntoTheNextCellWithIt) {
  start(walled({"........", "........", "....3...", "....v...", "........", "........", "........", "........",
                "........", "2......."}));
  for (int cells = 0; cells < 3; ++cells) {
    const int from = 5 + cells;
    for (int guard = 0; guard < 400 && board.at(6, from).kind == KIND_LIFT_DOWN; ++guard) {
      frame();
      if (board.at(6, from).kind == KIND_LIFT_DOWN) {
        EXPECT_EQ(board.at(6, from - 1).offset, board.at(6, from).offset) << "frame " << frame_counter;
      }
    }
    ASSERT_EQ(board.at(6, from + 1).kind, KIND_LIFT_DOWN) << board_text();
    EXPECT_EQ(board.at(6, from + 1).offset, 0);
    EXPECT_EQ(board.at(6, from).kind, 3) << "frame " << frame_counter;
    EXPECT_EQ(board.at(6, from).offset, 0);
    EXPECT_EQ(board.at(6, from).state, STATE_REST);
    EXPECT_EQ(board.at(6, from - 1), EMPTY_CELL);
  }
  EXPECT_EQ(std::count_if(play_fixture::heard.begin(), play_fixture::heard.end(),
                          [](const Heard& h) { return h.sound == Sound::blockdrop; }),
            0);
}

// Two lifts meeting head-on: the rising one enters the cell the falling one reserved. The lift
// moving down turns back at once with its load, both at rest in their own cells; nothing hangs,
// nothing is lost, and the pictures never overlap by more than a step.
TEST_F(Play, ALiftMovingDownWhoseWayIsTakenTurnsBack) {
  start(walled({"........", "....3...", "....v...", "........", "........", "....^...", "........", "........",
                "........", "........"}));
  int turned_back = 0;
  for (int i = 0; i < 3000; ++i) {
    std::array<Cell, 13> before;
    for (int y = 1; y <= 12; ++y) before[y] = board.at(6, y);
    frame();
    int lifts = 0, threes = 0;
    std::vector<std::pair<int, int>> spans;  // vertical picture extents in column 6
    for (int y = 1; y <= 12; ++y) {
      const Cell& c = board.at(6, y);
      if (is_lift(c.kind)) ++lifts;
      if (c.kind == 3) ++threes;
      if (is_lift(c.kind) || c.kind == 3) spans.emplace_back((y - 1) * 40 + c.offset, (y - 1) * 40 + c.offset + 40);
      if (is_lift(c.kind)) {
        ASSERT_LE(c.step_countdown, c.step_delay + 40) << "frame " << frame_counter;
      }
      if (before[y].kind == KIND_LIFT_DOWN && before[y].offset > 0 && c.kind == KIND_LIFT_UP) ++turned_back;
    }
    ASSERT_EQ(lifts, 2) << board_text();
    ASSERT_EQ(threes, 1) << board_text();
    for (std::size_t k = 1; k < spans.size(); ++k)
      ASSERT_LE(spans[k - 1].second - spans[k].first, 1) << "frame " << frame_counter << "\n" << board_text();
  }
  EXPECT_GT(turned_back, 0);
}

TEST_F(Play, TestPlayTreatsTheOuterRingAsWalls) {
  // The ring is open above the 3 and right of the platform.
  const std::string level =
      "....3.....\n"
      "#........#\n"
      "#......>..\n"
      "#........#\n#........#\n#........#\n#........#\n#........#\n#........#\n#........#\n#.......4#\n"
      "##########\n";
  start(level);
  run_to(330);
  EXPECT_EQ(board.at(5, 1).kind, KIND_EMPTY);  // the game lets the ring's block fall
  EXPECT_TRUE(is_platform(board.at(10, 3).kind));  // and the platform into the ring
  start(level, PlayVariant::test_play);
  run_to(330);
  EXPECT_EQ(board.at(5, 1).kind, KIND_WALL);
  EXPECT_EQ(board.at(5, 1).image_frame, 3);
  EXPECT_EQ(board.at(8, 3).kind, KIND_PLATFORM_LEFT);  // turned at column 9
  EXPECT_EQ(recording_demo.event_count, 0u);
  GameKeyPlay(KEY_LEFT, 0);
  EXPECT_EQ(recording_demo.event_count, 0u);  // test play records nothing
}

TEST_F(Play, JokersAnimateInTheGameOnly) {
  start(walled(bottom({"J......#"})));
  run_to(41);
  EXPECT_EQ(board.at(2, 11).image_frame, 14);
  run_to(161);
  EXPECT_EQ(board.at(2, 11).image_frame, 13);  // 13, 14, 15, 16 and round again
  start(walled(bottom({"J......#"})), PlayVariant::test_play);
  run_to(200);
  EXPECT_EQ(board.at(2, 11).image_frame, 13);
}

}  // namespace
