// The game screen's pictures: the full redraw for every sub-screen, the score panel, the
// block-counter panel, the bonus text of a removal, the pack-complete board and the board area's
// eraser. The board's own cells are the puzzle's DrawBoard, whose pixels come here through its
// procedure variables (puzzle_hooks.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace session {

// Image numbers of the game screen.
inline constexpr std::uint32_t IMAGE_BLOCKS = 1;      // "blocks.gad": frame 1 the floor tile
inline constexpr std::uint32_t IMAGE_CURSOR = 2;
inline constexpr std::uint32_t IMAGE_SCREEN = 3;      // "mainpod.gad"
inline constexpr std::uint32_t FONT_INFO = 4;
inline constexpr std::uint32_t IMAGE_LITTLE = 6;
inline constexpr std::uint32_t IMAGE_MAIN_BAR = 7;
inline constexpr std::uint32_t FONT_TEXT = 8;
inline constexpr std::uint32_t IMAGE_LOGO = 9;
inline constexpr std::uint32_t IMAGE_SCORE_TIME = 10;
inline constexpr std::uint32_t IMAGE_MENU_LIST = 12;  // "bmenucur.gad": frames 0 … 3 selector, 4 plate
inline constexpr std::uint32_t FONT_LEVEL = 14;
inline constexpr std::uint32_t FONT_SCORE = 15;
inline constexpr std::uint32_t IMAGE_BONUS_STRIP = 19;  // "bonus.gad"
inline constexpr std::uint32_t FONT_TITLE = 18;
inline constexpr std::uint32_t IMAGE_COUNTER_ERASER = 20;  // "menuer.gad"
inline constexpr std::uint32_t IMAGE_TIME_ERASER = 21;     // "timeer.gad"

// Help-text pages drawn on the board area.
inline constexpr std::uint32_t PAGE_CONFIRM = 8, PAGE_TALLY = 11, PAGE_PACK_DONE = 14;

// The whole screen for the current sub-screen, presented.
void DrawGameScreen();
// Best and current score and the top strip's total ("Demo mode" in demo mode).
void DrawScorePanel();
// The counts of the kinds of block left, closed up; live play only.
void DrawBlockCounters();
// The bonus text of a removal, its letters jittering, over a cleared strip.
void DrawBonusText(std::string_view text, int x);
// Floor tiles over the board, help-text page 14 and the particles, presented.
void DrawPackDoneBoard();
// The board area covered with plates, presented.
void EraseBoardArea();

// The score of the best player of a level of the current pack (0 outside 1 … 200).
std::uint32_t BestScoreOfLevel(int level);
// Six digits with leading zeros.
std::string SixDigits(std::uint32_t value);

}  // namespace session
