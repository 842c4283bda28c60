// Where the game and the editor draw each picture, and the frame sizes that follow from it. The
// painters and the tests read these, so a picture and the coordinates it must fit cannot drift.
#pragma once

namespace databuild::layout {

// The board: cell (x, y) at (333 + 40 (x - 1), 55 + 40 (y - 1)).
inline constexpr int BOARD_X = 333, BOARD_Y = 55, CELL = 40, BOARD_W = 400, BOARD_H = 480;
// The cursor is drawn 8 pixels up and left of its cell, and the editor's cursor reaches every
// cell, so an 8-pixel band around the board belongs to the board's frame.
inline constexpr int BAND = 8;
inline constexpr int CURSOR = CELL + 2 * BAND;
inline constexpr int SMALL_CELL = 20;  // level previews

// The editor's board frame tiles: 40 x 40 at (293 + 40 i, 15 + 40 j), i, j = 0 .. 11 / 13.
inline constexpr int FRAME_X = 293, FRAME_Y = 15;

// The font: glyph frames, with the baseline at BASELINE. Texts stand 4 or 5 rows below the
// plate or cursor they sit on, and the skin panel's name 20 rows above its plates' end, so the
// capitals (16 rows high) sit in the upper part of the frame.
inline constexpr int GLYPH_W = 26, GLYPH_H = 28, BASELINE = 18, CAP_HEIGHT = 16;

// Left column of the game screen.
inline constexpr int LOGO_X = 31, LOGO_GAME_Y = 0, LOGO_MENU_Y = 115, LOGO_W = 250, LOGO_H = 118;
// "little.gad": frame 0 the lower-left panel at (17, 331), frames 1 and 2 the tabs of the score
// and clock panels at (17, 125) and (17, 229), each drawn after its panel.
inline constexpr int LITTLE_X = 17, LITTLE_W = 302, LITTLE_H = 247;
inline constexpr int PANEL_Y = 331, SCORE_TAB_Y = 125, TIME_TAB_Y = 229;
// "scoretim.gad": frame 0 at (28, 138), frame 1 at (32, 242); both show x 32 .. 284.
inline constexpr int SCORE_PANEL_X = 28, SCORE_PANEL_Y = 138, TIME_PANEL_X = 32, TIME_PANEL_Y = 242;
inline constexpr int SCORETIM_W = 257, SCORETIM_H = 88;
// The digit windows of the two panels (screen coordinates, including their 2-pixel rim). The
// window begins a few pixels inside the eraser drawn at x 130, clear of the label "Your" before it.
inline constexpr int WINDOW_X = 136, WINDOW_W = 144, WINDOW_TOP = 5, WINDOW_H = 77;
// "timeer.gad": erasers of the digits, frame 0 at (130, 145), frame 1 at (134, 249).
inline constexpr int TIMEER_W = 140, TIMEER_H = 72;
inline constexpr int SCORE_ERASE_X = 130, SCORE_ERASE_Y = 145, CLOCK_ERASE_X = 134, CLOCK_ERASE_Y = 249;
// "menuer.gad": the menu column and block counters at (50, 371).
inline constexpr int MENUER_X = 50, MENUER_Y = 371, MENUER_W = 262, MENUER_H = 185;
// "mainbar.gad" at (292, 0); "bonus.gad" erases the title strip at (360, 12).
inline constexpr int MAINBAR_X = 292, MAINBAR_W = 508, MAINBAR_H = 46;
inline constexpr int BONUS_X = 360, BONUS_Y = 12, BONUS_W = 320, BONUS_H = 34;
// The level caption below the board, centred on x 532 at y 553.
inline constexpr int CAPTION_CENTRE = 532, CAPTION_Y = 553;

// Menu pictures.
inline constexpr int PLATE_X = 328, PLATE_W = 405, PLATE_H = 40;  // "bmenucur.gad"
// The selectors of both lists ("bmenucur.gad" frames 0 to 3, "mmenucur.gad") are rings this high:
// the lists draw their texts 3 to 5 rows below a selector's top, descenders reaching 28 rows down.
inline constexpr int SELECTOR_H = 34;
inline constexpr int MENU_CURSOR_X = 52, MENU_CURSOR_W = 258, MENU_CURSOR_H = 34;  // "mmenucur.gad"
inline constexpr int MID_CURSOR_W = 292, MID_CURSOR_H = 36;                        // "midcur.gad"
inline constexpr int SMALL_CURSOR = 56;                                            // "smalcur.gad"
// The options' skin panel: plates at y 310 and 340 (so down to 380), the small cursor drawn at
// y 347, the middle one at 354; the volume panel keeps the same distances (plates to 310, cursor
// at 277). The rows of each cursor frame that lie on the plates:
inline constexpr int SKIN_PLATES_END = 380, SMALL_CURSOR_Y = 347, MID_CURSOR_Y = 354;
inline constexpr int CURSOR_ROWS_ON_PLATE_SMALL = SKIN_PLATES_END - SMALL_CURSOR_Y;
inline constexpr int CURSOR_ROWS_ON_PLATE_MID = SKIN_PLATES_END - MID_CURSOR_Y;
inline constexpr int PREVIEW_X = 415, PREVIEW_Y = 155, PREVIEW_W = 244, PREVIEW_H = 150;  // "skin.gad"
inline constexpr int PARTICLE = 12;                                                        // "puzstar.gad"
inline constexpr int MOUSE_W = 20, MOUSE_H = 26;                                           // "mouse.gad"

// The editor's tool palette: tools at (69 + 55 c, 390 + 56 r) on tiles at (51 + 40 i, 372 + 30 j).
inline constexpr int PALETTE_X = 51, PALETTE_Y = 372, PALETTE_STEP_Y = 30;
// The test play's counter panel: tiles of "blocks.gad" frame 12 at (50 + 40 i, 386 + 34 j).
inline constexpr int COUNTER_TILE_STEP_Y = 34;

// The launcher.
inline constexpr int LAUNCHER_W = 500, LAUNCHER_H = 400, LAUNCHER_PANEL_X = 223, LAUNCHER_PANEL_Y = 136;
inline constexpr int LAUNCHER_PANEL_W = 277, LAUNCHER_PANEL_H = 264;

}  // namespace databuild::layout
