// Every level of the standard pack is played to its end through the rules with its scripted
// solution, as a player at the keyboard would: the cursor walks to the block, grabs it, pushes it
// cell by cell, lets go, and waits for the board to come to rest.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/puzzle/board_text.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tools/databuild/levels/levels.h"

namespace {

using namespace puzzle;

// The sizes of the removals of a game, in order, heard as the rules play the removal sound.
std::string removals;
void on_sound(Sound s) {
  if (s == Sound::quake) removals += (removals.empty() ? "" : "+") + std::to_string(play.removal_count);
}

// Plays key events against the rules, one frame at a time, and fails with a reason.
struct Player {
  std::string failure;
  std::uint32_t frames = 0;

  void frame() {
    ReplayFrame();
    ++frames;
  }
  bool run_until(bool (Player::*done)() const, int limit, const std::string& what) {
    for (int i = 0; i < limit; ++i) {
      if ((this->*done)()) return true;
      frame();
    }
    failure = "timed out waiting for " + what + "\n" + FormatBoardText(TextOfBoard());
    return false;
  }
  bool at_rest() const {
    if (play.removal_phase) return false;
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x) {
        const Cell& c = board.at(x, y), &below = board.at(x, y + 1);
        // At rest, and on something at rest: a block just pushed over a gap has not begun to fall.
        if (is_block(c.kind) && (c.state != STATE_REST || c.offset != 0 || below.kind == KIND_EMPTY ||
                                 below.state != STATE_REST))
          return false;
      }
    return true;
  }
  bool settle() {
    // Resting twice in a row: the step between lets a match that rest allows be found.
    for (int tries = 0; tries < 20000; ++tries) {
      if (ReplayFinished()) return true;
      if (at_rest()) {
        frame();
        if (at_rest()) return true;
      }
      frame();
    }
    failure = "the board never came to rest\n" + FormatBoardText(TextOfBoard());
    return false;
  }
  static bool held_position(int& x, int& y) {
    for (y = 1; y <= BOARD_ROWS; ++y)
      for (x = 1; x <= BOARD_COLUMNS; ++x)
        if (is_block(board.at(x, y).kind) && board.at(x, y).held == HELD) return true;
    return false;
  }
  bool walk_to(int x, int y) {
    for (int guard = 0; guard < 40 && (play.cx != x || play.cy != y); ++guard) {
      const std::uint8_t key = play.cx < x ? KEY_RIGHT : play.cx > x ? KEY_LEFT : play.cy < y ? KEY_DOWN : KEY_UP;
      const int ox = play.cx, oy = play.cy;
      ReplayKey(key, 0);
      for (int i = 0; i < 400 && play.cx == ox && play.cy == oy; ++i) frame();
      ReplayKey(key, 1);
    }
    if (play.cx != x || play.cy != y) {
      failure = "the cursor cannot reach " + std::to_string(x) + "," + std::to_string(y);
      return false;
    }
    return true;
  }
  bool push(int x, int y, int cells, std::uint8_t key, bool wait) {
    if (!walk_to(x, y)) return false;
    ReplayKey(KEY_SPACE, 0);
    int hx, hy;
    if (play.holding != 0 || !held_position(hx, hy)) {
      failure = "no block to grab at " + std::to_string(x) + "," + std::to_string(y) + "\n" + FormatBoardText(TextOfBoard());
      return false;
    }
    for (int n = 0; n < cells; ++n) {
      ReplayKey(key, 0);
      int nx = hx, ny = hy;
      for (int i = 0; i < 3000 && held_position(nx, ny) && nx == hx; ++i) frame();
      ReplayKey(key, 1);
      if (!held_position(nx, ny)) break;  // the held block vanished in a match
      if (nx == hx) {
        failure = "the block at " + std::to_string(hx) + "," + std::to_string(hy) + " cannot be pushed\n" +
                  FormatBoardText(TextOfBoard());
        return false;
      }
      hx = nx, hy = ny;
    }
    ReplayKey(KEY_SPACE, 1);
    return !wait || settle();
  }
  bool platform_at(int x, int y) {
    for (int i = 0; i < 5000; ++i) {
      const Cell& c = board.at(x, y);
      if ((is_platform(c.kind) || is_lift(c.kind)) && c.offset == 0) return true;
      frame();
    }
    failure = "no platform arrives at " + std::to_string(x) + "," + std::to_string(y);
    return false;
  }
  // Plays a solution; true when every step could be made.
  bool play_solution(const std::string& solution) {
    std::istringstream in(solution);
    std::string step;
    while (in >> step) {
      int x = 0, y = 0, n = 0;
      char sep = 0;
      if (step.rfind("wait:", 0) == 0) {
        for (int i = std::stoi(step.substr(5)); i > 0; --i) frame();
      } else if (step.rfind("at:", 0) == 0) {
        std::istringstream s(step.substr(3));
        s >> x >> sep >> y;
        if (!platform_at(x, y)) return false;
      } else {
        std::istringstream s(step);
        s >> x >> sep >> y;
        std::string dirs;
        s >> dirs;
        // A step ending in "!" goes on at once, while what it set in motion still moves.
        const bool wait = dirs.empty() || dirs.back() != '!';
        if (!wait) dirs.pop_back();
        n = static_cast<int>(dirs.size());
        if (sep != ',' || n == 0 || dirs.find_first_not_of(dirs[0]) != std::string::npos || (dirs[0] != '<' && dirs[0] != '>')) {
          failure = "a step that does not read: " + step;
          return false;
        }
        if (!push(x, y, n, dirs[0] == '<' ? KEY_LEFT : KEY_RIGHT, wait)) return false;
      }
    }
    return true;
  }
};

TEST(StandardLevels, EveryLevelIsFinishedByItsSolution) {
  const auto levels = databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + databuild::STANDARD_LEVELS_SOURCE);
  EXPECT_GE(levels.size(), 10u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& level = levels[i];
    SCOPED_TRACE("level " + std::to_string(i + 1) + " \"" + level.name + "\"");
    ClearHooks();
    removals.clear();
    play_sound = on_sound;
    StartReplay(level.board);
    Player p;
    // Nothing happens on its own: no pair touches at the start, and nothing stands over a gap.
    for (int k = 0; k < 100; ++k) p.frame();
    EXPECT_TRUE(removals.empty()) << "blocks vanish before any move";
    ASSERT_TRUE(p.play_solution(level.solution)) << p.failure;
    ASSERT_TRUE(p.settle()) << p.failure;
    for (int k = 0; k < 2000 && !ReplayFinished(); ++k) p.frame();
    EXPECT_TRUE(ReplayFinished()) << "blocks left:\n" << FormatBoardText(TextOfBoard());
    std::printf("level %2zu %-24s score %6u in %5u frames, removals %s\n", i + 1, level.name.c_str(), play.level_score,
                p.frames, removals.c_str());
  }
}

}  // namespace
