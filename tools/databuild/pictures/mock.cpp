// Screen composition for previews and review.
#include "tools/databuild/pictures/mock.h"

#include <string>

#include "assets/images/font_recolour.h"
#include "assets/text/glyph_widths.h"
#include "tools/databuild/pictures/layout.h"

namespace databuild {

namespace L = layout;

// Works on a copy, so the font passed in keeps its colours and can be recoloured again for another
// pair. The frame at FONT_KEEP_FRAME is copied through unchanged.
std::vector<Frame> recoloured_font(const std::vector<Frame>& font, std::uint16_t a, std::uint16_t b) {
  std::vector<Frame> out = font;
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (k == assets::FONT_KEEP_FRAME) continue;
    for (auto& p : out[k].pixels) p = assets::RecolourPixel(p, a, b);
  }
  return out;
}

// Frame 0 of a font is the space, so the frame index is the character code less 32: 'A' (65) uses
// frame 33. Codes below 32 draw nothing and do not advance x. The font must hold a frame for each
// remaining character in the text.
void draw_text(Frame& screen, const std::vector<Frame>& font, std::string_view text, int x, int y) {
  for (const char ch : text) {
    // Without the unsigned step, a byte above 127 could be negative and be skipped as a control
    // code.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32) continue;
    put_keyed(screen, font[c - 32], x, y);
    x += static_cast<int>(assets::GlyphWidth(1, c)) + 2;
  }
}

// Depends on the text alone. The recoloured fonts share their glyph widths, so one measurement
// serves them all.
int text_width(std::string_view text) { return static_cast<int>(assets::TextWidth(text, 1)); }

// A top pixel of 0 is transparent, and pixels outside the screen are dropped, so x and y may be
// negative. The rest take three quarters of the top colour: 0.8 over 0.4 gives 0.7 in a channel.
void blend75(Frame& screen, const Frame& top, int x, int y) {
  for (int j = 0; j < top.height; ++j)
    for (int i = 0; i < top.width; ++i) {
      const std::uint16_t v = top.at(i, j);
      if (v == 0 || x + i < 0 || y + j < 0 || x + i >= screen.width || y + j >= screen.height) continue;
      const Rgb a = from_rgb565(v), b = from_rgb565(screen.at(x + i, y + j));
      screen.at(x + i, y + j) = to_rgb565(mix(b, a, 0.75f));
    }
}

// Any number not listed, as well as 8, gives f8. The reference is into this object and must not
// outlive it.
const std::vector<Frame>& Fonts::of_image(int image) const {
  return image == 4 ? f4 : image == 14 ? f14 : image == 15 ? f15 : image == 16 ? f16 : image == 18 ? f18 : f8;
}

// Entry k of the colours pairs with entry k + 6, so f14, the third font, takes c[2] and c[8]. The
// initialisers must stay in the order of the members of Fonts.
Fonts fonts_of(const SkinPictures& p) {
  const auto& c = p.font_colours;
  return {recoloured_font(p.font, c[0], c[6]),  recoloured_font(p.font, c[1], c[7]),
          recoloured_font(p.font, c[2], c[8]),  recoloured_font(p.font, c[3], c[9]),
          recoloured_font(p.font, c[4], c[10]), recoloured_font(p.font, c[5], c[11])};
}

void draw_centred(Frame& s, const std::vector<Frame>& font, std::string_view text, int left, int width, int y) {
  draw_text(s, font, text, left + (width - text_width(text)) / 2, y);
}

// The menuer picture goes down first to clear the column. The cursor comes last because it blends
// with the text beneath it: item 2 has its text at y 446 and its cursor at y 441.
void draw_menu_column(Frame& s, const SkinPictures& p, const Fonts& f, int cursor) {
  put_keyed(s, p.screens.menuer, L::MENUER_X, L::MENUER_Y);
  draw_text(s, f.f4, "Menu", 43, 335);
  const char* items[5] = {"Game", "Options", "Hiscores", "Help", "Quit"};
  for (int i = 0; i < 5; ++i) draw_text(s, f.f4, items[i], 75, 376 + 35 * i);
  blend75(s, p.menu_cursor[0], L::MENU_CURSOR_X, 371 + 35 * cursor);
}

namespace {

// Cell codes match picture frames except for two: the joker, code 1, is frame 13, and the empty
// cell, code 12, is frame 1.
int frame_of_code(int code) { return code == 1 ? 13 : code == 12 ? 1 : code; }

void centred(Frame& s, const std::vector<Frame>& font, std::string_view text, int left, int width, int y) {
  draw_centred(s, font, text, left, width, y);
}

}  // namespace

Frame menu_background(const SkinPictures& p) {
  Frame s = p.screens.mainpod;
  put_keyed(s, p.screens.logo, L::LOGO_X, L::LOGO_MENU_Y);
  put_keyed(s, p.screens.little[0], L::LITTLE_X, L::PANEL_Y);
  put_keyed(s, p.screens.mainbar, L::MAINBAR_X, 0);
  return s;
}

// cx and cy count from 1, while the board array counts from 0. The scores, time and level are
// fixed sample values; only the counters, cells and cursor follow the arguments.
Frame mock_game_screen(const SkinPictures& p, const Board& board, int cx, int cy, bool holding) {
  const Fonts f = fonts_of(p);
  Frame s = compose_game_screen(p.screens);
  draw_text(s, f.f4, "Info", 53, 336);
  draw_text(s, f.f15, "Score", 43, 129);
  draw_text(s, f.f16, "Time", 45, 233);
  put_keyed(s, p.screens.timeer[1], 130, 145);
  draw_text(s, f.f15, "Best", 67, 161);
  // Right-aligned: subtracting the width makes the number end at x 265 whatever its digits.
  draw_text(s, f.f15, "002350", 265 - text_width("002350"), 161);
  draw_text(s, f.f15, "Your", 67, 190);
  put_keyed(s, p.screens.timeer[0], 130, 145);
  draw_text(s, f.f15, "002350", 265 - text_width("002350"), 161);
  draw_text(s, f.f15, "000450", 265 - text_width("000450"), 190);
  put_keyed(s, p.screens.timeer[1], L::CLOCK_ERASE_X, L::CLOCK_ERASE_Y);
  draw_text(s, f.f16, "01", 170 - text_width("01"), 273);
  draw_text(s, f.f16, ":", 175, 273);
  draw_text(s, f.f16, "42", 190, 273);
  const std::string caption = "Level>>->>7";
  draw_text(s, f.f14, caption, L::CAPTION_CENTRE - text_width(caption) / 2, L::CAPTION_Y);
  centred(s, f.f18, "TOTAL SCORE : 12450", 360, 320, 15);
  // Counters of the kinds present.
  put_keyed(s, p.screens.menuer, L::MENUER_X, L::MENUER_Y);
  // Jokers are counted in slot 10 rather than 1, so the loop below lists them last. Walls,
  // platforms, lifts and empty cells are not counted.
  int counts[11] = {};
  for (const auto& col : board)
    for (const auto code : col)
      if (code >= 1 && code <= 9) ++counts[code == 1 ? 10 : code];
  int c = 0, r = 0;
  for (int k = 2; k <= 10; ++k) {
    if (counts[k] == 0) continue;
    put_keyed(s, p.cells[static_cast<std::size_t>(k == 10 ? 13 : k)], 50 + 85 * c, 386 + 62 * r);
    draw_text(s, f.f4, "*", 92 + 85 * c, 396 + 62 * r);
    draw_text(s, f.f4, std::to_string(counts[k]), 104 + 85 * c, 392 + 62 * r);
    // Kinds fill a column of three downwards before moving right, so the fourth one present lands
    // at (135, 386).
    if (++r == 3) ++c, r = 0;
  }
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 12; ++y) {
      const int code = board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      // The empty cell goes under every piece, since keyed pictures let what is below show
      // through.
      put_keyed(s, p.cells[1], L::BOARD_X + 40 * x, L::BOARD_Y + 40 * y);
      if (code != 12) put_keyed(s, p.cells[static_cast<std::size_t>(frame_of_code(code))], L::BOARD_X + 40 * x, L::BOARD_Y + 40 * y);
    }
  // The cursor starts 8 pixels up and left of its cell: cell (5, 6) is at (493, 255) and its
  // cursor at (485, 247).
  blend75(s, p.cursor[holding ? 4 : 0], 325 + 40 * (cx - 1), 47 + 40 * (cy - 1));
  return s;
}

// cx must be 1 to 10 and cy 1 to 12. The redraw around the cursor then reaches at most one step
// outside the board, where frame tiles stand in for cells.
Frame mock_editor_screen(const SkinPictures& p, const Board& board, int cx, int cy) {
  const Fonts f = fonts_of(p);
  Frame s = menu_background(p);
  draw_text(s, f.f14, "Level>>->>3", L::CAPTION_CENTRE - text_width("Level>>->>3") / 2, L::CAPTION_Y);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) put_keyed(s, p.palette[12], 51 + 40 * i, 372 + 30 * j);
  // Four codes a row, 0 to 11, so the empty cell is not offered here.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) put_keyed(s, p.palette[static_cast<std::size_t>(frame_of_code(4 * r + c))], 69 + 55 * c, 390 + 56 * r);
  // Marks the third slot of the first row, code 2, again 8 pixels up and left of its picture.
  blend75(s, p.cursor[12], 61 + 55 * 2, 382 + 56 * 0);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 12; ++y)
      put_keyed(s, p.cells[static_cast<std::size_t>(frame_of_code(board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]))],
                L::BOARD_X + 40 * x, L::BOARD_Y + 40 * y);
  centred(s, f.f18, "EDITOR", 320, 394, 16);
  // The cursor's neighbourhood redraw, as the editor does it, then the cursor.
  for (int i = cx - 1; i <= cx + 1; ++i)
    for (int j = cy - 1; j <= cy + 1; ++j) {
      // Tiles 0 to 2 run along the top, 3 and 4 are the sides, and 5 to 7 the bottom. The fixed
      // 535 and 733 are 15 + 40 * 13 and 293 + 40 * 11, so the frame stays on the cells' grid.
      if (i == 0) put_keyed(s, p.screens.corners[j == 0 ? 0 : j == 13 ? 5 : 3], 293, j == 13 ? 535 : 15 + 40 * j);
      else if (i == 11) put_keyed(s, p.screens.corners[j == 0 ? 2 : j == 13 ? 7 : 4], 733, j == 13 ? 535 : 15 + 40 * j);
      else if (j == 0) put_keyed(s, p.screens.corners[1], 293 + 40 * i, 15);
      else if (j == 13) put_keyed(s, p.screens.corners[6], 293 + 40 * i, 535);
      else {
        // Lays the empty cell first, so the piece's transparent pixels show it and not the earlier
        // drawing.
        put_keyed(s, p.cells[1], 293 + 40 * i, 15 + 40 * j);
        put_keyed(s, p.cells[static_cast<std::size_t>(frame_of_code(board[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]))],
                  293 + 40 * i, 15 + 40 * j);
      }
    }
  const int px = 333 + 40 * (cx - 1), py = 55 + 40 * (cy - 1);
  blend75(s, p.cursor[0], px - 8, py - 8);
  // Drawn after the cursor so that it stays on top, in the right half of the cell.
  blend75(s, p.small_cells[2], px + 20, py);
  return s;
}

}  // namespace databuild
