// The end of a level in live play: the tally that counts the time left into the bonus on screen
// (one second and 20 points a step), shows the total, stores the player's best score, progress
// and demo once, and waits for a key to go on. One sequence counter drives it: above 100 it
// falls every 6 frames (the counting), from 100 down every frame, each milestone in exactly one
// frame.
#pragma once

#include <cstdint>

namespace session {

struct Tally {
  std::uint16_t sequence = 0;
  std::int16_t step_delay = 0;
  std::uint16_t redraw_countdown = 8;  // the top rows and the jittering title, every 8 frames
  std::uint32_t time_bonus = 0;
  std::uint16_t shown_bonus = 0;        // the part of the bonus counted so far
  bool new_best = false;                // the total beats the level's best of all players
  bool pack_finished = false;           // the level was the pack's last
  bool stored = false;                  // the scores and the demo were stored
};
extern Tally tally;

// The end of a level (level done and its last removal phase over): the clock stops and, in live
// play, the tally starts and the whole screen is drawn.
void EndLevel();
void TallyFrame();
void TallyKey(std::uint32_t key, std::uint8_t up);
// TIME and BONUS with their values, the clock, the bonus strip and the score panel.
void DrawTimeAndBonusPanel();

}  // namespace session
