// The solver's jump over frames that only count: on every shipped board with platforms or lifts,
// played with pushes at odd moments (blocks falling, riding, boarding, matching, lifts pushing
// stacks), a jump from any moment leaves the board exactly as the same number of frames one by
// one do.
#include <gtest/gtest.h>

#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/solve/idle_frames.h"
#include "tools/solve/search.h"
#include "tools/solve/steps.h"

namespace {

using namespace puzzle;

bool moves_by_itself(const TextBoard& b) {
  for (const char c : b.cells)
    if (c == '<' || c == 'v') return true;
  return false;
}

// The search's frames: the board steps, nothing is drawn.
void search_frame() {
  if (!play.removal_phase) {
    ++frame_counter;
    UpdateBoard();
  } else {
    AdvanceRemovalPhase();
  }
  board.clear_marks();
}

TEST(IdleFrames, AJumpEqualsItsFramesOneByOne) {
  int boards = 0;
  std::uint64_t jumped = 0;
  for (const char* source : {databuild::STANDARD_LEVELS_SOURCE, databuild::BONUS_LEVELS_SOURCE}) {
    for (const auto& level : databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + source)) {
      if (!moves_by_itself(level.board)) continue;
      SCOPED_TRACE(level.name);
      ++boards;
      ClearHooks();
      StartReplay(level.board);
      std::uint32_t seed = 12345;
      for (int frame = 0; frame < 4000 && !ReplayFinished(); ++frame) {
        seed = seed * 1103515245u + 12345u;
        if (play.holding != 0 && seed % 97 == 0) {
          // A push at whatever moment this is, when one can be made.
          const auto pushes = solve::PushesNow();
          if (!pushes.empty()) {
            const solve::Push& p = pushes[(seed >> 8) % pushes.size()];
            solve::StepPlayer player;
            player.push(p.x, p.y, p.dx, 1);
          }
          continue;
        }
        if (frame % 5 == 0) {
          board.clear_marks();  // as between the search's frames
          const PlaySnapshot before = CaptureSnapshot();
          const std::uint32_t n = solve::SkipIdleFrames(200);
          const PlaySnapshot after = CaptureSnapshot();
          RestoreSnapshot(before);
          for (std::uint32_t i = 0; i < n; ++i) search_frame();
          ASSERT_EQ(CaptureSnapshot(), after) << "a jump of " << n << " frames from frame " << before.frame_counter;
          jumped += n;
          RestoreSnapshot(before);
        }
        ReplayFrame();
      }
    }
  }
  EXPECT_GE(boards, 6);
  EXPECT_GT(jumped, 0u);
}

}  // namespace
