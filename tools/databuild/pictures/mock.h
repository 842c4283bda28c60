// Screens composed from a skin's pictures the way the game and the editor draw them, for the
// skin's preview picture and for looking at a skin as a whole while making it (the builder's
// --review option). Texts are drawn with the font recoloured like the game does.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/pictures/screens.h"
#include "tools/databuild/raster/canvas.h"

namespace databuild {

struct SkinPictures {
  ScreenSet screens;
  std::vector<Frame> cells, small_cells, palette, font, plates, menu_cursor, middle_cursor, small_cursor, cursor,
      particles;
  Frame mouse;
  std::array<std::uint16_t, 12> font_colours;
};

// A board of cell codes (the pack format's codes), column-major as [x][y].
using Board = std::array<std::array<std::uint8_t, 12>, 10>;

// The recoloured copy of a font, as the game's loader makes it.
std::vector<Frame> recoloured_font(const std::vector<Frame>& font, std::uint16_t bright, std::uint16_t dark);
void draw_text(Frame& screen, const std::vector<Frame>& font, std::string_view text, int x, int y);
int text_width(std::string_view text);
void blend75(Frame& screen, const Frame& top, int x, int y);

// The six recoloured fonts, in the order of the skin record's colour pairs (images 4, 8, 14, 15,
// 16, 18), and the one a font image number stands for.
struct Fonts {
  std::vector<Frame> f4, f8, f14, f15, f16, f18;
  const std::vector<Frame>& of_image(int image) const;
};
Fonts fonts_of(const SkinPictures& p);
void draw_centred(Frame& screen, const std::vector<Frame>& font, std::string_view text, int left, int width, int y);

// The menus' common background: the picture, the logo, the lower-left panel and the top bar.
Frame menu_background(const SkinPictures& p);
// The main-menu column with its cursor on item `cursor`, as every menu screen shows it.
void draw_menu_column(Frame& screen, const SkinPictures& p, const Fonts& fonts, int cursor);

Frame mock_game_screen(const SkinPictures& p, const Board& board, int cursor_x, int cursor_y, bool holding);
Frame mock_editor_screen(const SkinPictures& p, const Board& board, int cursor_x, int cursor_y);

}  // namespace databuild
