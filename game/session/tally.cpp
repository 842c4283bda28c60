// The tally's frames, its milestones and the storing of the result.
#include "game/session/tally.h"

#include <string>

#include "assets/config/configuration.h"
#include "assets/files/io_error.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/board_screen/particles.h"
#include "game/board_screen/random.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/pack_list.h"
#include "game/puzzle/rules.h"
#include "game/session/clock.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"
#include "game/session/screen_draw.h"
#include "platform/bootlog/boot_log.h"
#include "platform/display/dirty_list.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"

namespace session {

// Turns the seconds left at the end of a level into points and records the result. EndLevel sets
// the starting sequence and bonus, then installs TallyFrame and TallyKey as the handlers; from
// there the falling sequence is compared with fixed values to decide what is drawn, played or
// stored. Storing advances current_level, so code running after it sees the next level. At 0 the
// sequence rests until a key press goes on through ContinueAfterLevel.
Tally tally;

namespace {

using frontend::DrawMenuText;

constexpr std::string_view CONGRATULATIONS = "Congratulations !!!";

// current_player counts from 0 and rows from 1, so player 0 uses row 1. The result is a reference,
// through which store_result writes into the configuration.
assets::BoardEntry& player_entry() {
  return assets::configuration.entry(assets::current_player + 1, current_pack);
}

void redraw_top_rows() {
  // Tiles come first to wipe the old letters and particles; the tally page goes on last, above
  // them.
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 10; ++x)
      frontend::DrawMenuFrame(IMAGE_BLOCKS, 1, puzzle::BOARD_LEFT + 40 * (x - 1), puzzle::BOARD_TOP + 40 * (y - 1));
  for (std::size_t i = 0; i < CONGRATULATIONS.size(); ++i)
    DrawMenuText(FONT_TEXT, CONGRATULATIONS.substr(i, 1), 425 + frontend::MenuTextWidth(CONGRATULATIONS.substr(0, i)),
                 95 + static_cast<int>(board_screen::Random(5)));
  board_screen::DrawParticles();
  frontend::DrawMenuPage(PAGE_TALLY, 330, 55);
}

// Scores, progress and demo, at counter 49. A demo that cannot be written loses only itself.
void store_result() {
  tally.stored = true;
  const std::uint32_t total = puzzle::play.level_score + tally.shown_bonus;
  const auto li = static_cast<std::size_t>(current_level - 1);
  // Compared before the score is written, since afterwards the player's own new score could be the
  // best and the test would fail. An equal score is not a new best.
  tally.new_best = BestScoreOfLevel(current_level) < total;
  assets::BoardEntry& entry = player_entry();
  if (entry.scores[li] < total) entry.scores[li] = total;
  try {
    puzzle::SaveDemo(puzzle::recording_demo, assets::PlayerName(entry), entry.scores[li], current_level,
                     puzzle::loaded_pack.pack_id);
  } catch (const assets::IoError& e) {
    dxsystem::log_line("savedemo failed - " + assets::io_error_message(e));
  }
  ++current_level;
  if (entry.level_reached < current_level) entry.level_reached = current_level;
  assets::RecomputeRanking();
  // Finishing level 50 of a 50-level pack makes current_level 51, and 50 < 51 marks the pack as
  // finished.
  tally.pack_finished = puzzle::loaded_pack.level_count < current_level;
}

}  // namespace

void EndLevel() {
  ClockStop();
  const std::uint32_t t = dxsystem::seconds_counter;
  // With 30 seconds used the sequence starts at 189, and its 89 steps down to 100 at 20 points
  // each count up 1780. Past the allowance it starts at 100, so nothing is counted.
  tally.sequence = static_cast<std::uint16_t>(t < TIME_ALLOWANCE + 1 ? 219 - t : 100);
  if (demo_mode != 0) return;
  tally.shown_bonus = 0;
  tally.step_delay = 6;
  tally.redraw_countdown = 8;
  tally.stored = false;
  tally.new_best = false;
  dxsystem::set_music_volume(dxsystem::SILENT_VOLUME);
  // The test keeps the unsigned subtraction from wrapping once the allowance is used up.
  tally.time_bonus = t < TIME_ALLOWANCE ? (TIME_ALLOWANCE - 1 - t) * 20 : 0;
  dxsystem::FrameHandler = TallyFrame;
  dxsystem::KeyHandler = TallyKey;
  // Comes last because, with level_done set on the playing screen, the redraw already runs the
  // first TallyFrame on the values set above.
  DrawGameScreen();
}

void DrawTimeAndBonusPanel() {
  const std::uint32_t time_value = tally.sequence >= 100 ? tally.sequence - 100u : 0u;
  DrawMenuText(FONT_TEXT, "TIME", 378, 220);
  DrawMenuText(FONT_TEXT, "BONUS", 371, 250);
  DrawMenuText(FONT_TEXT, "<<<<<", 478, 235);
  DrawMenuText(FONT_TEXT, "<<<<<<<", 628, 235);
  const std::string time_text = std::to_string(time_value);
  DrawMenuText(FONT_TEXT, time_text, 528 - frontend::MenuTextWidth(time_text), 235);
  DrawMenuText(FONT_TEXT, std::to_string(tally.shown_bonus), 628, 235);
  DrawClock();
  frontend::DrawMenuFrame(IMAGE_BONUS_STRIP, 0, 360, 12);
  DrawScorePanel();
}

void TallyFrame() {
  const std::uint32_t start = dxsystem::frame_start();
  board_screen::AdvanceParticles();
  if (--tally.redraw_countdown == 0) {
    tally.redraw_countdown = 8;
    redraw_top_rows();
  }
  if (board_screen::particle_count < 100) {
    const int x = static_cast<int>(board_screen::Random(200)) + 100;
    const int y = static_cast<int>(board_screen::Random(60)) + 20;
    board_screen::SpawnParticles(board_screen::ParticleKind::firework, x, y);
  }

  if (tally.sequence > 100) --tally.step_delay;
  else tally.step_delay = 0;
  if (tally.step_delay <= 0) {
    tally.step_delay = 6;
    if (tally.sequence > 0) --tally.sequence;
    // The clock runs forward as the sequence falls: going from 189 to 188 shows 31 seconds and
    // adds 20 points.
    if (tally.sequence >= 100) {
      dxsystem::seconds_counter = 219u - tally.sequence;
      dxsystem::play_effect(dxsystem::sfx_menutext);
      tally.shown_bonus = static_cast<std::uint16_t>(tally.shown_bonus + 20);
    }
  }

  DrawTimeAndBonusPanel();
  const std::uint16_t s = tally.sequence;
  if (s == 70) dxsystem::play_effect(dxsystem::sfx_blockdrop);
  if (s <= 70) DrawMenuText(FONT_TEXT, "SCORE :", 430, 305);
  if (s == 50) {
    // Sets the full bonus whatever was counted so far, so a skipped count ends at the same total.
    tally.shown_bonus = static_cast<std::uint16_t>(tally.time_bonus);
    dxsystem::seconds_counter = TIME_ALLOWANCE;
    dxsystem::play_effect(dxsystem::sfx_blockdrop);
  }
  if (s <= 50) DrawMenuText(FONT_TEXT, std::to_string(puzzle::play.level_score + tally.shown_bonus), 558, 305);
  if (s == 49 && !tally.stored) store_result();
  if (s <= 25 && tally.new_best) {
    if (s == 25) dxsystem::play_effect(dxsystem::sfx_blockdrop);
    DrawMenuText(FONT_TEXT, "New best score !!!", 414, 400);
  }
  // One-time effects belong at 1, because 0 lasts until a key is pressed and would repeat them in
  // each frame.
  if (s == 1) {
    dxsystem::play_effect(dxsystem::sfx_blockdrop);
    if (music_on) dxsystem::set_music_volume(dxsystem::SILENT_VOLUME - assets::configuration.music_volume);
  }
  if (s == 0) DrawMenuText(FONT_TEXT, "Press any key", 440, 500);
  dxsystem::update_screen();
  dxsystem::pace_frame(start);
}

void TallyKey(std::uint32_t, std::uint8_t up) {
  if (up != 0) return;
  // The jump goes to 51 rather than 50 because the next frame lowers the sequence before testing
  // it, so the milestones at 50 and 49 still run. Presses from 51 down to 1 do nothing.
  if (tally.sequence == 0) ContinueAfterLevel();
  else if (tally.sequence > 51) tally.sequence = 51;
}

}  // namespace session
