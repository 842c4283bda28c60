// The preview: the upper part of a game screen in this skin, box-filtered down, in a thin frame.
#include "tools/databuild/pictures/preview.h"

#include <thread>

#include "tools/databuild/pictures/cells.h"
#include "tools/databuild/pictures/containers.h"
#include "tools/databuild/pictures/font.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/pictures/menus.h"

namespace databuild {

const Board& sample_board() {
  static const Board b = [] {
    // Rows top to bottom; '#' wall, '.' empty, digits kinds, 'J' joker, 'H' platform, 'V' lift.
    const char* rows[12] = {"##########", "#........#", "#...4....#", "#..J3..2.#", "#..##.##.#", "#.5..2...#",
                            "#.H...6..#", "#....##..#", "#7.V...3.#", "##...9..8#", "#8.6.##.9#", "##########"};
    Board board{};
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 10; ++x) {
        const char ch = rows[y][x];
        board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(
            ch == '#' ? 0 : ch == '.' ? 12 : ch == 'J' ? 1 : ch == 'H' ? 10 : ch == 'V' ? 11 : ch - '0');
      }
    return board;
  }();
  return b;
}

SkinPictures skin_pictures(const Look& look, const std::array<std::uint16_t, 12>& font_colours,
                           const TrueTypeFont& bold) {
  SkinPictures p;
  // Four independent groups of pictures, side by side.
  std::thread screens([&] { p.screens = make_screen_set(look, bold); });
  std::thread cells([&] {
    const CellCanvases c = paint_cells(look);
    p.cells = board_cells(look, c);
    p.small_cells = preview_cells(look);
    p.palette = palette_cells(look, c);
  });
  std::thread font([&] { p.font = font_frames(look, bold); });
  p.plates = list_plates(look);
  p.menu_cursor = menu_cursor(look);
  p.middle_cursor = middle_cursor(look);
  p.small_cursor = small_cursor(look);
  p.cursor = board_cursor(look);
  p.particles = particles(look);
  p.mouse = mouse_pointer(look);
  p.font_colours = font_colours;
  screens.join();
  cells.join();
  font.join();
  return p;
}

Frame skin_preview(const SkinPictures& p) {
  const Frame screen = mock_game_screen(p, sample_board(), 5, 6, false);
  const int W = layout::PREVIEW_W, H = layout::PREVIEW_H;
  // The part of the screen shown: the top of the left column and of the board, keeping the
  // preview's proportions.
  const float sx = 0.0f, sy = 0.0f, sw = 800.0f, sh = sw * H / W;
  Canvas c = make_canvas(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float x0 = sx + sw * x / W, x1 = sx + sw * (x + 1) / W, y0 = sy + sh * y / H, y1 = sy + sh * (y + 1) / H;
      Rgb sum{};
      int n = 0;
      for (int yy = static_cast<int>(y0); yy < static_cast<int>(y1 + 0.999f) && yy < 600; ++yy)
        for (int xx = static_cast<int>(x0); xx < static_cast<int>(x1 + 0.999f) && xx < 800; ++xx) {
          sum = add(sum, from_rgb565(screen.at(xx, yy)));
          ++n;
        }
      Rgb col = scale(sum, 1.0f / static_cast<float>(n));
      if (x < 2 || y < 2 || x >= W - 2 || y >= H - 2) col = x < 1 || y < 1 || x >= W - 1 || y >= H - 1 ? hex(0x05060C) : hex(0xC8D2E8);
      c.at(x, y) = opaque(col);
    }
  return to_frame(c, layout::PREVIEW_X, layout::PREVIEW_Y);
}

}  // namespace databuild
