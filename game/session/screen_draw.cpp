// The game screen's full redraw and its panels.
#include "game/session/screen_draw.h"

#include <string>

#include "assets/config/configuration.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/board_screen/block_counts.h"
#include "game/board_screen/particles.h"
#include "game/board_screen/random.h"
#include "game/puzzle/board.h"
#include "game/puzzle/draw_board.h"
#include "game/puzzle/rules.h"
#include "game/session/clock.h"
#include "game/session/game_state.h"
#include "game/session/pause_menu.h"
#include "game/session/tally.h"
#include "platform/display/dirty_list.h"

namespace session {

namespace {

using frontend::DrawMenuFrame;
using frontend::DrawMenuText;
using frontend::MenuTextWidth;

// Paints the game screen in layers: background and logo, the panels of live play or the demo's
// menu column, then whatever sub_screen puts on the board area. The score and counter panels test
// demo_mode themselves, so they can be called in either mode. Those panels and the bonus text draw
// without presenting, which leaves update_screen to the caller; the full redraw, the pack-complete
// board and the board eraser present their own result.
bool live() { return demo_mode == 0; }

void draw_right_aligned(std::uint32_t font, const std::string& text, int right, int y) {
  DrawMenuText(font, text, right - MenuTextWidth(text), y);
}

// While the tally has moved the level on, the panel still shows the level just completed.
int level_of_score_panel() {
  return puzzle::play.level_done && tally.sequence < 50 ? current_level - 1 : current_level;
}

}  // namespace

// Pads but does not cut: 42 becomes 000042, while 1234567 keeps its seven digits.
std::string SixDigits(std::uint32_t value) {
  std::string s = std::to_string(value);
  return s.size() < 6 ? std::string(6 - s.size(), '0') + s : s;
}

std::uint32_t BestScoreOfLevel(int level) {
  // Levels and packs count from 1 but the tables index from 0, so both ranges are checked before
  // the subtraction.
  if (level < 1 || level > assets::LEVEL_COUNT || current_pack < 1 || current_pack > assets::BOARD_COUNT) return 0;
  const int best = assets::best_player[current_pack - 1u][static_cast<std::size_t>(level - 1)];
  if (best < 1 || best > assets::PLAYER_ROWS) return 0;
  return assets::configuration.entry(best, current_pack).scores[static_cast<std::size_t>(level - 1)];
}

void DrawScorePanel() {
  if (!live()) {
    frontend::DrawMenuTextCentred(FONT_TITLE, "Demo mode", 360, 320, 15);
    return;
  }
  if (sub_screen != SUB_SCREEN_PACK_DONE) {
    DrawMenuFrame(IMAGE_TIME_ERASER, 0, 130, 145);
    draw_right_aligned(FONT_SCORE, SixDigits(BestScoreOfLevel(level_of_score_panel())), 265, 161);
    DrawMenuText(FONT_SCORE, "           ", 145, 190);
    // During the tally shown_bonus grows, which makes this figure climb while level_score stays as
    // it was.
    draw_right_aligned(FONT_SCORE, SixDigits(puzzle::play.level_score + tally.shown_bonus), 265, 190);
  }
  const std::uint32_t total = assets::player_total[assets::current_player % assets::MAX_PLAYERS];
  frontend::DrawMenuTextCentred(FONT_TITLE, "TOTAL SCORE : " + std::to_string(total), 360, 320, 15);
}

void DrawBlockCounters() {
  if (!live()) return;
  DrawMenuFrame(IMAGE_COUNTER_ERASER, 0, 50, 371);
  // Leaving after the eraser blanks the panel for a finished level; testing earlier would leave
  // the last counts on screen.
  if (puzzle::play.level_done) return;
  board_screen::DrawBlockCountPlaces();
}

void DrawBonusText(std::string_view text, int x) {
  DrawMenuFrame(IMAGE_BONUS_STRIP, 0, 360, 12);
  // Each letter is drawn alone to get its own vertical offset, and the width of the text before it
  // gives its x: the third letter of ABC starts at 360 + x + the width of AB.
  for (std::size_t i = 0; i < text.size(); ++i)
    DrawMenuText(FONT_TITLE, text.substr(i, 1), 360 + x + MenuTextWidth(text.substr(0, i)),
                 12 + static_cast<int>(board_screen::Random(5)));
}

void DrawPackDoneBoard() {
  for (int y = 1; y <= puzzle::BOARD_ROWS; ++y)
    for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x)
      DrawMenuFrame(IMAGE_BLOCKS, 1, (x - 1) * 40 + puzzle::BOARD_LEFT, (y - 1) * 40 + puzzle::BOARD_TOP);
  frontend::DrawMenuPage(PAGE_PACK_DONE, 330, 55);
  board_screen::DrawParticles();
  dxsystem::update_screen();
}

void EraseBoardArea() {
  for (int i = 0; i < 12; ++i) DrawMenuFrame(IMAGE_MENU_LIST, 4, 328, 55 + 40 * i);
  dxsystem::update_screen();
}

void DrawGameScreen() {
  DrawMenuFrame(IMAGE_SCREEN, 0, 0, 0);
  DrawMenuFrame(IMAGE_LOGO, 0, 31, live() ? 0 : 115);
  if (live()) {
    DrawMenuFrame(IMAGE_SCORE_TIME, 0, 28, 138);
    DrawMenuFrame(IMAGE_LITTLE, 1, 17, 125);
    DrawMenuFrame(IMAGE_SCORE_TIME, 1, 32, 242);
    DrawMenuFrame(IMAGE_LITTLE, 2, 17, 229);
  }
  DrawMenuFrame(IMAGE_LITTLE, 0, 17, 331);
  DrawMenuFrame(IMAGE_MAIN_BAR, 0, 292, 0);
  if (live()) {
    DrawMenuText(FONT_INFO, "Info", 53, 336);
    DrawMenuText(FONT_SCORE, "Score", 43, 129);
    DrawMenuText(16, "Time", 45, 233);
  } else if (frontend::menu_column != nullptr) {
    frontend::menu_column();
  }
  if (sub_screen != SUB_SCREEN_PACK_DONE) {
    if (live()) {
      DrawMenuFrame(IMAGE_TIME_ERASER, 1, 130, 145);
      DrawMenuText(FONT_SCORE, "Best", 67, 161);
      draw_right_aligned(FONT_SCORE, SixDigits(BestScoreOfLevel(level_of_score_panel())), 265, 161);
      DrawMenuText(FONT_SCORE, "Your", 67, 190);
    }
    const std::string level = "Level>>->>" + std::to_string(current_level);
    // Centres the text on x = 532: a width of 100 starts it at 482.
    DrawMenuText(FONT_LEVEL, level, 532 - MenuTextWidth(level) / 2, 553);
    DrawClock();
    DrawScorePanel();
    DrawBlockCounters();
  }
  switch (sub_screen) {
    case SUB_SCREEN_PLAYING:
      if (!puzzle::play.level_done) {
        // The background was just painted over the whole screen, so the cells are marked to make
        // DrawBoard paint them again.
        puzzle::board.mark_all();
        puzzle::DrawBoard();
        DrawBlockCounters();
      } else {
        frontend::DrawMenuPage(PAGE_TALLY, 330, 55);
        // This is a real tally step, not just a picture: it advances the countdown and paces the
        // frame, so a full redraw during the tally also moves it on.
        TallyFrame();
        puzzle::play.board_redraw_countdown = 5;
      }
      break;
    case SUB_SCREEN_PAUSE:
      DrawPauseMenu();
      break;
    case SUB_SCREEN_CONFIRM:
      frontend::DrawMenuTextCentred(FONT_TEXT, confirm_box.message, 322, 400, 150);
      frontend::DrawMenuPage(PAGE_CONFIRM, 330, 200);
      DrawConfirmBox();
      break;
    case SUB_SCREEN_PACK_DONE:
      frontend::DrawMenuPage(PAGE_PACK_DONE, 330, 55);
      // The common part above skips this sub-screen, so the total is drawn here.
      DrawScorePanel();
      DrawPackDoneBoard();
      break;
    default:
      break;
  }
  dxsystem::update_screen();
}

}  // namespace session
