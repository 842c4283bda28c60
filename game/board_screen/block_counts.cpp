// The block counts' places (see block_counts.h).
#include "game/board_screen/block_counts.h"

#include <string>

#include "frontend/menu_text.h"
#include "game/puzzle/board.h"

namespace board_screen {

namespace {
constexpr std::uint32_t IMAGE_TILES = 1, FONT_INFO = 4, JOKER_FRAME = 13;
}  // namespace

void DrawBlockCountPlaces() {
  int c = 0, r = 0;
  for (int k = 2; k <= 10; ++k) {
    // The tenth step stands for the joker, counted under KIND_JOKER and drawn with frame 13; the
    // other kinds serve as their own frame numbers.
    const std::uint8_t kind = k == 10 ? std::uint8_t{puzzle::KIND_JOKER} : static_cast<std::uint8_t>(k);
    const std::uint8_t count = puzzle::board.block_counts[kind];
    if (count == 0) continue;
    frontend::DrawMenuFrame(IMAGE_TILES, k == 10 ? JOKER_FRAME : static_cast<std::uint32_t>(k), 50 + 85 * c,
                            386 + 62 * r);
    frontend::DrawMenuText(FONT_INFO, "*", 92 + 85 * c, 396 + 62 * r);
    frontend::DrawMenuText(FONT_INFO, std::to_string(count), 104 + 85 * c, 392 + 62 * r);
    // Kinds with no blocks take no place, so the list closes up: with kinds 2, 5, 7 and 9 present,
    // 9 is fourth and its tile lands at x 135, y 386.
    if (++r == 3) {
      ++c;
      r = 0;
    }
  }
}

}  // namespace board_screen
