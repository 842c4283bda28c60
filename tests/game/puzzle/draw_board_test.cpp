// The board's draw logic: which cells are drawn again each frame, where the pictures go, the
// cursor following the held block, and the removal phase's redraw rhythm.
#include <gtest/gtest.h>

#include "game/puzzle/draw_board.h"
#include "tests/game/puzzle/play_fixture.h"

namespace {

using namespace puzzle;
using play_fixture::Play;

struct Picture {
  int image, frame, x, y;
  bool operator==(const Picture&) const = default;
};

std::vector<Picture> pictures, cursors;
int particle_draws = 0, bonus_draws = 0;

class Draw : public Play {
 protected:
  void SetUp() override {
    Play::SetUp();
    pictures.clear();
    cursors.clear();
    particle_draws = bonus_draws = 0;
    draw_cell_image = [](std::uint8_t image, std::uint16_t frame, int x, int y) {
      pictures.push_back({image, frame, x, y});
    };
    draw_cursor_image = [](std::uint16_t frame, int x, int y) { cursors.push_back({CURSOR_IMAGE, frame, x, y}); };
    draw_particles = [] { ++particle_draws; };
    draw_bonus_text = [](std::string_view, int) { ++bonus_draws; };
  }
  static bool drawn(const Picture& p) { return std::find(pictures.begin(), pictures.end(), p) != pictures.end(); }
};

std::string level(const std::string& row, int at = 5) {
  std::string t = "##########\n";
  for (int y = 2; y <= 11; ++y) t += y == at ? "#" + row + "#\n" : "#........#\n";
  return t + "##########\n";
}

TEST_F(Draw, TheLevelStartDrawsEverythingOnce) {
  start(level("..3....."));
  // 120 floor tiles, then the 40 walls and the block, and the free cursor over its cell.
  EXPECT_EQ(pictures.size(), 120u + 40u + 1u);
  EXPECT_TRUE(drawn({1, 1, 333, 55}));            // the floor of (1, 1)
  EXPECT_TRUE(drawn({1, 0, 333 + 9 * 40, 55}));   // the wall at (10, 1)
  EXPECT_TRUE(drawn({1, 3, 333 + 3 * 40, 55 + 4 * 40}));  // the 3 at (4, 5)
  // The start resets the cursor's animation and this first draw already takes its first step.
  EXPECT_EQ(cursors, (std::vector<Picture>{{CURSOR_IMAGE, 1, 325 + 4 * 40, 47 + 2 * 40}}));
}

TEST_F(Draw, AFallingBlockIsDrawnEveryFrameWithTheCellItOverlaps) {
  start(level("..3....."));
  int last_y = 5, last_offset = 0;
  for (int i = 0; i < 200; ++i) {
    pictures.clear();
    frame();
    int y = 5;
    while (board.at(4, y).kind != 3) ++y;
    const Cell& c = board.at(4, y);
    const bool moved = y != last_y || c.offset != last_offset;
    last_y = y;
    last_offset = c.offset;
    if (!moved) continue;  // the idle frame after each cell
    EXPECT_TRUE(drawn({1, 3, 333 + 3 * 40, 55 + (y - 1) * 40 + c.offset})) << "frame " << frame_counter;
    if (c.offset > 0) {
      EXPECT_TRUE(drawn({1, 1, 333 + 3 * 40, 55 + y * 40})) << "frame " << frame_counter;  // the floor below
    }
  }
}

TEST_F(Draw, TheHoldingCursorFollowsTheHeldBlockDownWithItsOffset) {
  start(level("..3....."));
  play.cx = 4;
  play.cy = 5;
  GameKeyPlay(KEY_SPACE, 0);
  for (int i = 0; i < 20; ++i) {
    cursors.clear();
    frame();
    int y = 5;
    while (board.at(4, y).kind != 3) ++y;
    ASSERT_EQ(play.cy, y);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0].frame, static_cast<int>(play.cursor_frame) + 4);
    EXPECT_EQ(cursors[0].y, 47 + (y - 1) * 40 + board.at(4, y).offset);
  }
}

// The cursor catches up with its block when the block's cell is drawn, and when any of the nine
// cells around the cursor is drawn, all nine are. The platform, turned at the wall at frame 1,
// moves left at frame 45 and takes the held 3 into the next cell without drawing it: the cursor
// catches up at the platform's next step, 4 frames later, unless a block falling beside the cursor
// has the nine cells drawn at once.
TEST_F(Draw, TheCursorCatchesUpWhenAnyOfTheNineCellsAroundItIsDrawn) {
  for (const bool falling_beside : {false, true}) {
    SCOPED_TRACE(falling_beside ? "a block falling beside the cursor" : "nothing else moving near");
    start(std::string("##########\n#.......") + (falling_beside ? '4' : '.') +
          "#\n#........#\n#........#\n#......3.#\n#......>##\n"
          "#........#\n#........#\n#........#\n#........#\n#.2......#\n##########\n");
    play.cx = 8;
    play.cy = 5;
    keys({{0, KEY_SPACE, 0}});
    run_to(45);
    ASSERT_EQ(board.at(7, 5).kind, 3);
    ASSERT_EQ(board.at(7, 5).held, HELD);
    EXPECT_EQ(play.cx, falling_beside ? 7 : 8);
    run_to(48);
    EXPECT_EQ(play.cx, falling_beside ? 7 : 8);
    run_to(49);
    EXPECT_EQ(play.cx, 7);
  }
}

// Letting go redraws the 4 × 4 cells from the one up and left of the cursor: the holding
// cursor's picture is gone from all of them.
TEST_F(Draw, AReleaseRedrawsTheCellsAroundTheCursor) {
  start(level("..3.....", 11));
  play.cx = 4;
  play.cy = 11;
  keys({{0, KEY_SPACE, 0}, {30, KEY_SPACE, 1}});
  run_to(30);
  pictures.clear();
  frame();
  ASSERT_EQ(play.holding, 1);
  for (int y = 10; y <= 12; ++y)
    for (int x = 3; x <= 6; ++x) EXPECT_TRUE(drawn({1, 1, 333 + (x - 1) * 40, 55 + (y - 1) * 40})) << x << ", " << y;
}

TEST_F(Draw, ARemovalRedrawsTheBoardEveryFiveFramesAndTheBonusEveryTwo) {
  play_fixture::particle_frames = 12;
  start(level("..33....", 11));
  frame();  // the removal
  ASSERT_TRUE(play.removal_phase);
  pictures.clear();
  particle_draws = bonus_draws = 0;
  std::vector<std::size_t> drawn_per_frame;
  while (play.removal_phase) {
    const std::size_t before = pictures.size();
    frame();
    drawn_per_frame.push_back(pictures.size() - before);
  }
  // The countdowns started with the removal's own frame; the twelfth particle frame ends the
  // phase and redraws everything.
  ASSERT_EQ(drawn_per_frame.size(), 12u);
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(drawn_per_frame[i] > 0, i % 5 == 3) << i;
  EXPECT_EQ(drawn_per_frame.back(), 120u + 40u);
  EXPECT_EQ(particle_draws, 2);
  EXPECT_EQ(bonus_draws, 6);
}

}  // namespace
