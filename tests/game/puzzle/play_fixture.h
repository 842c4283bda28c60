// A small harness for playing text-board fixtures headless: builds the board, starts the level,
// runs frames with scripted key events and records what the rules report through their
// procedure variables (sounds with their frame, bursts, removals).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/puzzle/board_frame.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"

namespace play_fixture {

struct Heard {
  std::uint32_t frame;
  puzzle::Sound sound;
  bool operator==(const Heard&) const = default;
};

struct Removal {
  std::uint32_t frame, count, points;
  bool operator==(const Removal&) const = default;
};

struct Script {
  std::uint32_t frame;  // given to the key routine at the start of the frame whose counter reads this
  std::uint8_t key, up;
};

inline std::vector<Heard> heard;
inline std::vector<std::tuple<puzzle::Burst, int, int>> bursts;
inline std::vector<Removal> removals;
inline int particles_left = 0;  // what advance_particles reports, counted down
inline int particle_frames = 0;  // frames a removal phase lasts, 0 = ends at once

inline void hear(puzzle::Sound s) { heard.push_back({puzzle::frame_counter, s}); }
inline void burst(puzzle::Burst b, int x, int y) {
  bursts.emplace_back(b, x, y);
  particles_left = particle_frames;
}
inline int advance() { return particles_left > 0 ? --particles_left : 0; }

class Play : public ::testing::Test {
 protected:
  void SetUp() override {
    puzzle::ClearHooks();
    puzzle::play_sound = hear;
    puzzle::spawn_particles = burst;
    puzzle::advance_particles = advance;
    heard.clear();
    bursts.clear();
    removals.clear();
    particles_left = particle_frames = 0;
  }
  void TearDown() override { puzzle::ClearHooks(); }

  // Builds the board from text and starts the level.
  void start(const std::string& text, puzzle::PlayVariant variant = puzzle::PlayVariant::game) {
    std::string error;
    const auto parsed = puzzle::ParseBoardText(text, &error);
    ASSERT_TRUE(parsed) << error;
    puzzle::BuildBoardFromText(*parsed, variant);
    puzzle::StartReplayOnBoard({}, variant);
    heard.clear();
    bursts.clear();
    removals.clear();
    script_.clear();
    next_ = 0;
  }

  void keys(std::vector<Script> s) {
    script_ = std::move(s);
    next_ = 0;
  }

  // One frame, the scripted keys due first (as demo playback hands them over).
  void frame() {
    while (next_ < script_.size() && script_[next_].frame == puzzle::frame_counter) {
      puzzle::ReplayKey(script_[next_].key, script_[next_].up);
      ++next_;
    }
    const puzzle::FrameFacts facts = puzzle::ReplayFrame();
    if (facts.removed > 0) removals.push_back({puzzle::frame_counter, facts.removed, 50u * facts.removed * facts.removed});
  }

  // Runs until the frame counter reads `n` (removal-phase frames included).
  void run_to(std::uint32_t n) {
    for (int guard = 0; puzzle::frame_counter < n && guard < 1000000; ++guard) frame();
  }

  // Runs until the level is finished or `limit` frames have been counted.
  bool run_to_finish(std::uint32_t limit) {
    for (int guard = 0; !puzzle::ReplayFinished() && puzzle::frame_counter < limit && guard < 1000000; ++guard) frame();
    return puzzle::ReplayFinished();
  }

  static std::string board_text() { return puzzle::FormatBoardText(puzzle::TextOfBoard()); }

 private:
  std::vector<Script> script_;
  std::size_t next_ = 0;
};

}  // namespace play_fixture
