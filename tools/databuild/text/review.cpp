// Text page review: each page laid out by the game's own layout and drawn at the origin its
// screen uses, over that screen's plates.
#include "tools/databuild/text/review.h"

#include <cstdio>
#include <memory>

#include "assets/text/glyph_widths.h"
#include "assets/text/text_pages.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/raster/png.h"

namespace databuild {

namespace {

using Fonts = std::array<std::vector<Frame>, 6>;

void draw_page(Frame& s, const Fonts& fonts, const assets::TextPage& page, int ox, int oy) {
  for (std::uint32_t i = 0; i < page.glyph_count; ++i) {
    const assets::Glyph& g = page.glyphs[i];
    const int pair = g.image == 4 ? 0 : g.image == 8 ? 1 : g.image == 14 ? 2 : g.image == 15 ? 3 : g.image == 16 ? 4 : 5;
    put_keyed(s, fonts[static_cast<std::size_t>(pair)][g.frame], ox + g.x, oy + g.y);
  }
}

}  // namespace

void review_text_pages(const SkinPictures& p, const std::string& game_text, const std::string& editor_text,
                       const std::filesystem::path& dir) {
  Fonts fonts;
  for (std::size_t k = 0; k < 6; ++k) fonts[k] = recoloured_font(p.font, p.font_colours[k], p.font_colours[k + 6]);
  auto game = std::make_unique<assets::TextPages>(), editor = std::make_unique<assets::TextPages>();
  assets::LayOutTextPages({reinterpret_cast<const std::uint8_t*>(game_text.data()), game_text.size()}, 8,
                          assets::GAME_PAGE_WIDTH, *game);
  assets::LayOutTextPages({reinterpret_cast<const std::uint8_t*>(editor_text.data()), editor_text.size()}, 8,
                          assets::EDITOR_PAGE_WIDTH, *editor, assets::EDITOR_GLYPH_GAP);
  for (std::uint32_t n = 0; n < game->page_count; ++n) {
    Frame s = menu_background(p);
    const int oy = n == 9 || n == 10 ? 48 : n == 8 ? 200 : 55;
    if (n == 9 || n == 10) put_keyed(s, p.plates[4], 328, 465), put_keyed(s, p.plates[4], 328, 495);
    if (n == 12 || n == 13) put_keyed(s, p.plates[4], 328, 240), put_keyed(s, p.plates[4], 328, 270);
    if (n >= 12 && n != 14 && n != 15)
      for (int k = 0; k < 4; ++k) put_keyed(s, p.plates[4], 328, 410 + 30 * k);
    if (n == 17) put_keyed(s, p.screens.logo, 415, 155);
    draw_page(s, fonts, game->pages[n], 330, oy);
    write_png(dir / ("text_game_" + std::to_string(n) + ".png"), s);
    std::printf("game page %u: %u glyphs\n", n, game->pages[n].glyph_count);
  }
  for (std::uint32_t n = 0; n < editor->page_count; ++n) {
    Frame s = menu_background(p);
    for (int i = 0; i < 12; ++i) put_keyed(s, p.plates[4], 330, 170 + 30 * i);
    draw_page(s, fonts, editor->pages[n], n == 0 || n == 2 ? 320 : 330, 55);
    write_png(dir / ("text_editor_" + std::to_string(n) + ".png"), s);
    std::printf("editor page %u: %u glyphs\n", n, editor->pages[n].glyph_count);
  }
}

}  // namespace databuild
