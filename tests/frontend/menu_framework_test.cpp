// The menu framework on the headless screen: the common repaint and its state table, the menu
// frame routine and its cursors, the confirmation screen's keys and picture, and the table glyph
// lists with the second drawing of the selected row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/confirm.h"
#include "frontend/menu_keys.h"
#include "frontend/table_glyphs.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using frontend::Cue;
using menu_testing::colour_of;
using menu_testing::column_draws;
using menu_testing::cues;
using menu_testing::glyph_colour;

// Uses the shared fixture as it stands, so each test starts with no recorded cues, a column count
// of 0 and a cleared back buffer. The fixture does not reset the screen table or the screen state,
// so a test that fills table entries empties them again itself.
class Framework : public menu_testing::MenuTest {};

// At namespace scope because the content callback is a lambda without captures and can only count
// through a variable that outlives the test body.
int content_draws = 0;

TEST_F(Framework, RepaintDrawsBackgroundColumnContentAndTitleThenPresents) {
  frontend::screen_contents[9] = {"Select Board", [] {
                                    ++content_draws;
                                    frontend::DrawMenuText(frontend::IMAGE_TEXT_FONT, "Q", 400, 300);
                                  }};
  frontend::screen_state = 9;
  content_draws = 0;
  frontend::RedrawMenuScreen();
  // Every picture has a colour of its own, so one pixel inside each is enough to tell which
  // picture was drawn there. The pixel at (5, 5) is touched by none of the others and must still
  // show the background.
  EXPECT_EQ(at(5, 5), colour_of(frontend::IMAGE_BACKGROUND, 0));
  EXPECT_EQ(at(31, 115), colour_of(frontend::IMAGE_LOGO, 0));
  EXPECT_EQ(at(17, 331), colour_of(frontend::IMAGE_PANEL, 0));
  EXPECT_EQ(at(292, 0), colour_of(frontend::IMAGE_TOP_BAR, 0));
  EXPECT_EQ(column_draws(), 1);
  EXPECT_EQ(content_draws, 1);
  EXPECT_EQ(at(400, 300), glyph_colour(frontend::IMAGE_TEXT_FONT, 'Q'));
  // The title is centred in the 320 pixels from x 360. Its first pixel must be the "S", and the
  // pixel just left of it still background, which pins the left edge exactly.
  const std::int32_t title_x = 360 + (320 - frontend::MenuTextWidth("Select Board")) / 2;
  EXPECT_EQ(at(title_x, 15), glyph_colour(frontend::IMAGE_TITLE_FONT, 'S'));
  EXPECT_EQ(at(title_x - 1, 15), colour_of(frontend::IMAGE_BACKGROUND, 0));
  // Presented: nothing is left in the dirty list.
  EXPECT_EQ(dxsystem::dirty_count(), 0u);
  // The table is global. A lambda left in entry 9 would run again in any later repaint made in
  // state 9.
  frontend::screen_contents[9] = {};
}

// The content switches the state from 3 to 0 in the middle of the repaint. The title must still
// come from entry 3, so the repaint may not look the entry up again by state after the content has
// run. An "O" from "Other" in place of the "M" would show that it did.
TEST_F(Framework, AContentThatChangesTheStateStillGetsItsOwnTitle) {
  frontend::screen_contents[3] = {"Main Menu", [] { frontend::screen_state = 0; }};
  frontend::screen_contents[0] = {"Other", nullptr};
  frontend::screen_state = 3;
  frontend::RedrawMenuScreen();
  EXPECT_EQ(frontend::screen_state, 0);
  const std::int32_t title_x = 360 + (320 - frontend::MenuTextWidth("Main Menu")) / 2;
  EXPECT_EQ(at(title_x, 15), glyph_colour(frontend::IMAGE_TITLE_FONT, 'M'));
  frontend::screen_contents[3] = {};
  frontend::screen_contents[0] = {};
}

TEST_F(Framework, CursorsStepEveryTwentiethFrameAndWrap) {
  struct Case {
    std::uint8_t frames;
    int steps;  // menu frames run
    std::uint8_t frame;
    int redraws;
  };
  // The cases sit on both sides of a step: 19 frames change nothing and the 20th steps, 39 still
  // show frame 1 and the 40th gives frame 2. With 4 frames, 80 calls make 80 / 20 = 4 redraws and
  // 4 steps, which wraps to frame 0; with 3 frames, 60 calls do the same after 3.
  const Case cases[] = {
      {4, 19, 0, 0}, {4, 20, 1, 1}, {4, 39, 1, 1}, {4, 40, 2, 2}, {4, 80, 0, 4}, {3, 60, 0, 3}, {2, 20, 1, 1},
  };
  for (const Case& c : cases) {
    // Static so that the lambda can reach it without a capture; it keeps its value between cases,
    // hence the reset on the next line.
    static int redraws;
    redraws = 0;
    frontend::CursorAnimation cursor{c.frames};
    for (int i = 0; i < c.steps; ++i) frontend::MenuFrame({{&cursor, [] { ++redraws; }}});
    EXPECT_EQ(cursor.frame, c.frame) << int{c.frames} << " frames, " << c.steps << " steps";
    EXPECT_EQ(redraws, c.redraws) << int{c.frames} << " frames, " << c.steps << " steps";
  }
}

// The confirmation screen's keys, from either choice.
struct ConfirmCase {
  const char* name;
  // 0 is "Yes" and 1 is "No".
  std::uint8_t choice;
  std::uint32_t key;
  // 0 for a press, 1 for a release.
  std::uint8_t up;
  std::uint8_t choice_after;
  const char* answered;  // "yes", "no" or ""
  std::vector<Cue> cues;
  // Full repaints, counted by the draws of the menu column.
  int repaints;
};

std::string answered;

TEST_F(Framework, ConfirmationKeys) {
  using namespace frontend;
  const ConfirmCase cases[] = {
      {"Esc on No answers no", 1, KEY_ESC, 0, 1, "no", {}, 0},
      {"Esc on Yes answers no all the same", 0, KEY_ESC, 0, 0, "no", {}, 0},
      {"button 2 on Yes answers no", 0, JOY_BUTTON_2, 0, 0, "no", {}, 0},
      {"Enter on No answers no", 1, KEY_ENTER, 0, 1, "no", {}, 0},
      {"Enter on Yes answers yes", 0, KEY_ENTER, 0, 0, "yes", {}, 0},
      {"button 1 on Yes answers yes", 0, JOY_BUTTON_1, 0, 0, "yes", {}, 0},
      {"Left from No selects Yes", 1, KEY_LEFT, 0, 0, "", {Cue::cursor}, 1},
      {"joystick left from No selects Yes", 1, JOY_LEFT, 0, 0, "", {Cue::cursor}, 1},
      {"Left on Yes is silent", 0, KEY_LEFT, 0, 0, "", {}, 0},
      {"Right from Yes selects No", 0, KEY_RIGHT, 0, 1, "", {Cue::cursor}, 1},
      {"joystick right from Yes selects No", 0, JOY_RIGHT, 0, 1, "", {Cue::cursor}, 1},
      {"Right on No is silent", 1, KEY_RIGHT, 0, 1, "", {}, 0},
      {"Space does nothing", 0, KEY_SPACE, 0, 0, "", {}, 0},
      {"keypad minus is not Left here", 1, KEY_KEYPAD_MINUS, 0, 1, "", {}, 0},
      {"a release never moves the choice", 1, KEY_LEFT, 1, 1, "", {}, 0},
      {"a released Enter answers nothing", 0, KEY_ENTER, 1, 0, "", {}, 0},
      {"an unlisted key (F1) does nothing", 1, 112, 0, 1, "", {}, 0},
  };
  for (const ConfirmCase& c : cases) {
    // Opening selects "No" and repaints once, so the case's choice is set and the records are
    // cleared only afterwards. Opening anew for each case also installs the key handler that the
    // case goes through.
    EnterConfirmation("Delete player", [] { answered = "yes"; }, [] { answered = "no"; });
    confirmation.choice = c.choice;
    answered.clear();
    cues().clear();
    column_draws() = 0;
    dxsystem::KeyHandler(c.key, c.up);
    EXPECT_EQ(confirmation.choice, c.choice_after) << c.name;
    EXPECT_EQ(answered, c.answered) << c.name;
    EXPECT_EQ(cues(), c.cues) << c.name;
    EXPECT_EQ(column_draws(), c.repaints) << c.name;
  }
}

TEST_F(Framework, ConfirmationOpensOnNoWithItsHooksAndThePictureAroundTheChoice) {
  // A handler put in beforehand, to show that opening the confirmation leaves the repaint hook
  // alone while it replaces the key and frame hooks.
  dxsystem::RepaintHandler = [](std::uint8_t) {};
  const auto repaint = dxsystem::RepaintHandler;
  // A leftover frame from an earlier use, so that the reset to 0 is visible.
  frontend::confirmation.cursor.frame = 3;
  frontend::EnterConfirmation("Exit to Windows", nullptr, nullptr);
  EXPECT_EQ(frontend::screen_state, frontend::CONFIRMATION_STATE);
  EXPECT_EQ(frontend::confirmation.choice, 1);
  EXPECT_EQ(frontend::confirmation.cursor.frame, 0);
  EXPECT_EQ(frontend::confirmation.cursor.countdown, frontend::CURSOR_PERIOD);
  EXPECT_EQ(dxsystem::KeyHandler, frontend::ConfirmationKey);
  EXPECT_EQ(dxsystem::FrameHandler, frontend::ConfirmationFrame);
  EXPECT_EQ(dxsystem::RepaintHandler, repaint);
  EXPECT_EQ(column_draws(), 1);
  // The question centred in the 400 pixels from x 322.
  const std::int32_t qx = 322 + (400 - frontend::MenuTextWidth("Exit to Windows")) / 2;
  EXPECT_EQ(at(qx, 150), glyph_colour(frontend::IMAGE_TEXT_FONT, 'E'));
  // The tiles stand behind "No" (from x 510), not behind "Yes".
  EXPECT_EQ(at(509, 245), colour_of(frontend::IMAGE_BACKGROUND, 0));
  // The tiled square runs from (510, 240) to (629, 359): 120 pixels a side, three tiles of 40. The
  // probes take its first and last pixels and the background just outside.
  EXPECT_EQ(at(510, 240), colour_of(frontend::IMAGE_TILES, 1));
  EXPECT_EQ(at(629, 359), colour_of(frontend::IMAGE_TILES, 1));
  EXPECT_EQ(at(630, 359), colour_of(frontend::IMAGE_BACKGROUND, 0));
  EXPECT_EQ(at(474, 280), glyph_colour(frontend::IMAGE_TEXT_FONT, 'Y'));
  // ">>No": two thin spacers of 3 pixels, then the "N".
  EXPECT_EQ(at(551, 280), glyph_colour(frontend::IMAGE_TEXT_FONT, 'N'));
  // The cursor is blended over the tile at (540, 270): neither the tile nor the cursor alone.
  const std::uint32_t under_cursor = at(541, 271);
  EXPECT_NE(under_cursor, colour_of(frontend::IMAGE_TILES, 1));
  EXPECT_NE(under_cursor, colour_of(frontend::IMAGE_SMALL_CURSOR, 0));
  // Twenty frames later the cursor shows its next frame, drawn again over the tile.
  for (int i = 0; i < 20; ++i) dxsystem::FrameHandler();
  EXPECT_EQ(frontend::confirmation.cursor.frame, 1);
  EXPECT_NE(at(541, 271), under_cursor);
  EXPECT_EQ(column_draws(), 1);  // only the choice was drawn again
}

TEST_F(Framework, TableRowsAreRebuiltFromTheLaidOutPageAndTheSelectedRowDrawnAgain) {
  // One page per {$eop}: pages 0 to 5 are fillers, page 6 holds the four glyphs of "Head" and page
  // 7 stays empty.
  const std::string text = "p0{$eop}\r\np1{$eop}\r\np2{$eop}\r\np3{$eop}\r\np4{$eop}\r\np5{$eop}\r\nHead{$eop}\r\n{$eof}";
  frontend::LayOutMenuText(std::vector<std::uint8_t>(text.begin(), text.end()), 8, 402);
  ASSERT_EQ(frontend::initial_glyph_count[6], 4u);
  ASSERT_EQ(frontend::initial_glyph_count[7], 0u);
  std::vector<frontend::GlyphRange> rows;
  for (int build = 0; build < 2; ++build) {  // a second build starts from the layout again
    // Drops the rows of the previous build and keeps the four laid-out glyphs. Without it the
    // second build would end at 4 + 10 + 10 = 24 glyphs instead of 14.
    frontend::ResetTableGlyphs(6);
    rows.clear();
    for (int r = 1; r <= 2; ++r) {
      const std::uint32_t first = frontend::TableGlyphIndex(6);
      frontend::AppendTableText(6, std::to_string(r) + ".", 10, 118 + 41 * r);
      frontend::AppendTableTextRight(6, r == 1 ? "007" : "012", 260, 118 + 41 * r);
      rows.push_back(frontend::TableRowSince(6, first));
    }
  }
  EXPECT_EQ(frontend::menu_pages.pages[6].glyph_count, 4u + 2 * 5);
  // Both ends of a range are inclusive. Each row has five glyphs, two for "1." and three for
  // "007", so row 1 takes 4 to 8 and row 2 takes 9 to 13.
  EXPECT_EQ(rows[0].first, 4);
  EXPECT_EQ(rows[0].last, 8);
  EXPECT_EQ(rows[1].first, 9);
  EXPECT_EQ(rows[1].last, 13);
  // Glyphs 4 and 5 are "1.", so glyph 6 is the first character of the right-aligned "007". It
  // starts one text width left of 260.
  const assets::Glyph& seven = frontend::menu_pages.pages[6].glyphs[6];
  EXPECT_EQ(seven.x, 260 - frontend::MenuTextWidth("007"));
  EXPECT_EQ(seven.image, frontend::IMAGE_TEXT_FONT);

  frontend::DrawMenuPage(6, 330, 55);
  // Wipes the page just drawn, so whatever is found below was put there by the row drawing alone.
  dxsystem::clear_back_buffer();
  frontend::DrawTableRow(6, rows[1]);
  // The row is drawn at the origin of the last page drawing, (330, 55), plus the glyph's own
  // place: x 10 and y 118 + 41 * 2 = 200.
  EXPECT_EQ(at(330 + 10, 55 + 118 + 82), glyph_colour(frontend::IMAGE_TEXT_FONT, '2'));
  EXPECT_EQ(at(330 + 10, 55 + 118 + 41), 0u);  // row 1 is not drawn again
  EXPECT_EQ(at(330, 55), 0u);                   // nor the page's own text
}

}  // namespace
