// A demo replays the game that was played: live games with the game's own particles (so removal
// phases last as long as they do on screen, and keys arrive during them) against their demos,
// saved and loaded, replayed headless as the simulator and the server replay them. The whole play
// state is compared after every frame in which the board stepped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>

#include "game/board_screen/particles.h"
#include "game/board_screen/random.h"
#include "game/puzzle/board_frame.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace puzzle;

void plug_game_particles(std::uint32_t seed) {
  ClearHooks();
  board_screen::SeedRandom(seed);
  board_screen::ClearParticles();
  spawn_particles = [](Burst b, int x, int y) {
    using board_screen::ParticleKind;
    board_screen::SpawnParticles(b == Burst::removal ? ParticleKind::removal : ParticleKind::level_end, x, y);
  };
  clear_particles = board_screen::ClearParticles;
  advance_particles = board_screen::AdvanceParticles;
}

// A live game as the game screen runs it: keys arrive between frames through the game's key
// routine (which records them), each frame is the puzzle's own frame. `keys` is asked before
// every frame, removal-phase frames included.
template <class Keys>
const std::vector<PlaySnapshot>& play_live(const TextBoard& board, std::uint32_t frames, std::uint32_t seed,
                                           Keys keys) {
  plug_game_particles(seed);
  StartReplay(board);
  static std::vector<PlaySnapshot> seen;  // one store for every game: a few MB, kept
  seen.clear();
  int phase_frame = 0;
  while (frame_counter < frames && !LevelFinished()) {
    phase_frame = play.removal_phase ? phase_frame + 1 : 0;
    keys(phase_frame);
    const bool steps = !play.removal_phase;
    BoardFrame();
    if (steps) {  // the play state without the replay's place in its events (the live game has none)
      seen.emplace_back();
      CaptureSnapshot(seen.back());
      seen.back().event_index = 0;
    }
  }
  ClearHooks();
  return seen;
}

// The recorded demo, stored and read back as the game stores and reads it.
std::unique_ptr<DemoRecord> saved_and_loaded() {
  testing_support::TempGameFolder folder;
  auto loaded = std::make_unique<DemoRecord>();
  EXPECT_TRUE(SaveDemo(recording_demo, "LIVE", 1, 1, 1));
  EXPECT_TRUE(LoadDemo(1, 1, *loaded));
  return loaded;
}

// Replays the demo headless and compares with the live game after every step.
void expect_same_game(const TextBoard& board, const std::vector<PlaySnapshot>& live) {
  const auto demo = saved_and_loaded();
  ClearHooks();
  StartReplay(board, std::span(demo->events.data(), demo->event_count));
  PlaySnapshot now;
  for (std::size_t i = 0; i < live.size();) {
    if (!ReplayFrame().stepped) continue;
    CaptureSnapshot(now);
    now.event_index = 0;  // as in the live game's
    ASSERT_EQ(now, live[i]) << "after the step of frame " << live[i].frame_counter;
    ++i;
  }
}

// A platform moving left takes the held block along at the very step that starts a removal (the
// falling 2 lands on the other): the block's new cell gets no redraw mark, so the cursor stays
// behind it until the removal phase's first full redraw (its fourth frame). A release pressed
// after that redraw must let go of the block in the replay too, where every key of the phase is
// handed over at its first frame.
TEST(LiveAndReplay, AReleaseDuringTheRemovalThatStartsAsAPlatformTakesTheHeldBlock) {
  const TextBoard board = *ParseBoardText(
      "##########\n#........#\n#........#\n#........#\n#.2....3.#\n#......>##\n"
      "#........#\n#........#\n#........#\n#........#\n#.2......#\n##########\n");
  // Right three times and down twice to the 3 on the platform, grab it; it rides one cell along.
  const std::vector<std::pair<std::uint32_t, std::uint8_t>> walk = {
      {0, KEY_RIGHT}, {2, KEY_RIGHT}, {4, KEY_RIGHT}, {6, KEY_DOWN}, {8, KEY_DOWN}};
  bool released = false;
  int phase_length = 0;
  const auto& live = play_live(board, 400, 7, [&](int phase_frame) {
    for (auto [frame, key] : walk) {
      if (frame_counter == frame) GameKeyPlay(key, 0);
      if (frame_counter == frame + 1) GameKeyPlay(key, 1);
    }
    if (frame_counter == 12 && play.holding != 0) GameKeyPlay(KEY_SPACE, 0);
    if (phase_frame > 0 && frame_counter == 205) phase_length = phase_frame;
    if (phase_frame == 6 && frame_counter == 205 && !released) {
      ASSERT_EQ(play.cx, 6);  // the phase's redraw has moved the cursor onto the block
      GameKeyPlay(KEY_SPACE, 1);
      released = true;
    }
  });
  ASSERT_TRUE(released);
  EXPECT_GT(phase_length, 6);
  const PlaySnapshot& end = *std::find_if(live.begin(), live.end(), [](auto& s) { return s.frame_counter == 206; });
  EXPECT_EQ(end.play.holding, 1);
  EXPECT_EQ(end.cells[5][6].kind, 3);  // row 5, column 6
  EXPECT_EQ(end.cells[5][6].held, NOT_HELD);
  EXPECT_EQ(std::pair(int(end.play.cx), int(end.play.cy)), std::pair(6, 5));
  expect_same_game(board, live);
}

// A random board of walls, blocks of three colours, jokers, both platforms and both lifts.
TextBoard random_board(samples::Rng& rng) {
  TextBoard b;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      if (x == 1 || x == BOARD_COLUMNS || y == 1 || y == BOARD_ROWS) {
        b.at(x, y) = '#';
        continue;
      }
      const std::uint32_t r = rng.below(100);
      b.at(x, y) = r < 50 ? '.' : r < 57 ? '#' : r < 82 ? static_cast<char>('2' + rng.below(3)) : r < 85 ? 'J'
                 : r < 89 ? '<' : r < 92 ? '>' : r < 96 ? 'v' : '^';
    }
  return b;
}

// A player with a purpose, at random: walks the cursor to a block, grabs it, pushes it left or
// right with the arrow held for a while, lets go; now and then a stray key. Every key arrives
// after a random pause, so many arrive while particles fly.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint32_t seed) : rng_(seed) {}

  void before_frame(int phase_frame) {
    if (phase_frame == 1) phase_start_ = {play.cx, play.cy};
    if (wait_ > 0) {
      --wait_;
      return;
    }
    wait_ = rng_.below(phase_frame > 0 ? 4 : 12);
    if (phase_frame > 0 && rng_.below(3) == 0) {  // grabbing and letting go while the board is frozen
      key(KEY_SPACE, play.holding, phase_frame);
      return;
    }
    if (rng_.below(10) == 0) {  // a stray key
      const std::uint8_t keys[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_SPACE, KEY_CTRL, JOY_LEFT, JOY_BUTTON1};
      key(keys[rng_.below(8)], static_cast<std::uint8_t>(rng_.below(2)), phase_frame);
      return;
    }
    if (held_arrow_ != 0) {
      key(held_arrow_, 1, phase_frame);
      held_arrow_ = 0;
      return;
    }
    if (play.holding == 0) {
      if (pushes_ == 0) {
        key(KEY_SPACE, 1, phase_frame);
      } else {
        --pushes_;
        held_arrow_ = push_;
        key(held_arrow_, 0, phase_frame);
        wait_ = rng_.below(60);
      }
      return;
    }
    if (tx_ == 0 || !is_block(board.at(tx_, ty_).kind)) pick_target();
    if (play.cx == tx_ && play.cy == ty_) {
      key(KEY_SPACE, 0, phase_frame);
      tx_ = 0;
      return;
    }
    const std::uint8_t step = play.cx < tx_ ? KEY_RIGHT : play.cx > tx_ ? KEY_LEFT : play.cy < ty_ ? KEY_DOWN : KEY_UP;
    key(step, 0, phase_frame);
    held_arrow_ = step;
  }

  // Keys during removal phases, and releases among them that came after the cursor had caught up
  // with its block during the phase (what a replay, which hands them over at the phase's first
  // frame, must not get wrong).
  int keys_in_phases = 0, releases_after_catching_up = 0;

 private:
  void key(std::uint8_t k, std::uint8_t up, int phase_frame) {
    if (phase_frame > 0) {
      ++keys_in_phases;
      const bool grab_key = k == KEY_SPACE || k == KEY_CTRL || k == JOY_BUTTON1;
      if (up == 1 && grab_key && play.holding == 0 && phase_start_ != std::pair(play.cx, play.cy))
        ++releases_after_catching_up;
    }
    GameKeyPlay(k, up);
  }
  // Mostly a block with one of its colour a few columns aside, in its row or the one below, to be
  // pushed towards it; else any block, pushed either way.
  void pick_target() {
    tx_ = 0;
    for (int tries = 0; tries < 60 && tx_ == 0; ++tries) {
      const int x = 2 + static_cast<int>(rng_.below(8)), y = 2 + static_cast<int>(rng_.below(10));
      const std::uint8_t kind = board.at(x, y).kind;
      if (!is_block(kind)) continue;
      for (int d = -3; d <= 3 && tx_ == 0; ++d)
        for (int dy = 0; dy <= 1 && tx_ == 0; ++dy)
          if (d != 0 && Board::inside(x + d, y + dy) && board.at(x + d, y + dy).kind == kind) {
            tx_ = x, ty_ = y;
            push_ = d < 0 ? KEY_LEFT : KEY_RIGHT;
            pushes_ = static_cast<int>(std::abs(d)) - (dy == 0 ? 1 : 0);
          }
      if (tx_ == 0 && tries > 40) {
        tx_ = x, ty_ = y;
        push_ = rng_.below(2) ? KEY_LEFT : KEY_RIGHT;
        pushes_ = 1 + static_cast<int>(rng_.below(2));
      }
    }
    if (tx_ == 0) tx_ = 2 + static_cast<int>(rng_.below(8)), ty_ = 2 + static_cast<int>(rng_.below(10));
  }

  samples::Rng rng_;
  std::pair<std::uint8_t, std::uint8_t> phase_start_;
  std::uint32_t wait_ = 0;
  std::uint8_t held_arrow_ = 0, push_ = KEY_LEFT;
  int tx_ = 0, ty_ = 0, pushes_ = 0;
};

TEST(LiveAndReplay, RandomGamesWithKeysDuringRemovalPhasesReplayFrameByFrame) {
  samples::Rng rng(2024);
  int phases = 0, keys_in_phases = 0, releases = 0;
  for (int game = 0; game < 60; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    const TextBoard board = random_board(rng);
    RandomPlayer player(rng.next());
    const auto& live = play_live(board, 3000, rng.next(), [&](int phase_frame) {
      if (phase_frame == 1) ++phases;
      player.before_frame(phase_frame);
    });
    keys_in_phases += player.keys_in_phases;
    releases += player.releases_after_catching_up;
    expect_same_game(board, live);
    if (HasFatalFailure()) return;
  }
  // The games did what they are here for.
  std::printf("%d removal phases, %d keys during them, %d releases after the cursor caught up in the phase\n",
              phases, keys_in_phases, releases);
  EXPECT_GT(phases, 100);
  EXPECT_GT(keys_in_phases, 1000);
  EXPECT_GT(releases, 0);
}

}  // namespace
