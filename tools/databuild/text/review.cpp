// Review screens: each text page laid out by the game's own layout and drawn at the origin its
// screen uses, over what that screen draws beside it, in the game's order.
#include "tools/databuild/text/review.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "assets/text/glyph_widths.h"
#include "assets/text/text_pages.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/raster/png.h"

namespace databuild {

namespace L = layout;

namespace {

// Composes still pictures of the menu and text screens and writes them as PNG files. Text is first
// laid out into pages of positioned glyphs, then each screen is built back to front on a fresh
// menu background: plates or cells, then text, with most cursors blended in last. Both public
// functions do their own layout and share the drawing helpers. The pixel positions and page
// numbers are fixed here, so they have to follow the game's screens and the page order of its
// text.
void draw_page(Frame& s, const Fonts& fonts, const assets::TextPage& page, int ox, int oy) {
  for (std::uint32_t i = 0; i < page.glyph_count; ++i) {
    const assets::Glyph& g = page.glyphs[i];
    put_keyed(s, fonts.of_image(g.image)[g.frame], ox + g.x, oy + g.y);
  }
}

// The options list with its cursor on `option`.
void option_list(Frame& s, const SkinPictures& p, const Fonts& f, int option) {
  // Four plates 30 pixels apart, with each label 4 pixels below its plate's top. The leading
  // blanks and thin > spacers in the labels set their horizontal place, so editing them moves the
  // words.
  for (int k = 0; k < 4; ++k) put_keyed(s, p.plates[4], L::PLATE_X, 410 + 30 * k);
  draw_text(s, f.f8, "                    >Skin", 330, 414);
  draw_text(s, f.f8, "              >Music volume", 330, 444);
  draw_text(s, f.f8, "               >>SFX volume", 330, 474);
  draw_text(s, f.f8, "   \"Esc\" Return to main menu", 330, 504);
  // Blended after the labels so that the cursor tints plate and text together; option 2 puts it at
  // y 470.
  blend75(s, p.plates[0], L::PLATE_X, 410 + 30 * option);
}

// Shows the options screen with one option selected: 0 is the skin, 1 the music volume, 2 the
// effects volume and 3 the return item. The option picks both the text page and the controls
// beside it, and option 3 has no controls. preview and name are used for option 0 only.
Frame options_screen(const SkinPictures& p, const Fonts& f, const assets::TextPages& pages, int option,
                     const Frame& preview, const std::string& name) {
  Frame s = menu_background(p);
  draw_menu_column(s, p, f, 1);
  draw_centred(s, f.f18, "Options", 360, 320, 15);
  // Options 0 to 3 map to pages 17, 13, 12 and 16. game_page_screen holds the reverse mapping, so
  // change both together.
  draw_page(s, f, pages.pages[option == 0 ? 17 : option == 1 ? 13 : option == 2 ? 12 : 16], 330, 55);
  option_list(s, p, f, option);
  if (option == 0) {
    put_keyed(s, p.plates[4], 328, 310);
    put_keyed(s, p.plates[4], 328, 340);
    put_keyed(s, preview, L::PREVIEW_X, L::PREVIEW_Y);
    // At most 16 characters are shown, centred on x 537 between the minus and plus signs.
    const std::string shown = name.substr(0, 16);
    draw_text(s, f.f8, shown, 537 - text_width(shown) / 2, 360);
    draw_text(s, f.f8, "-", 360, 360);
    draw_text(s, f.f8, "+", 698, 360);
    blend75(s, p.middle_cursor[0], 391, L::MID_CURSOR_Y);
  } else if (option < 3) {
    // Both volume options share this control. The 75 is a fixed sample value, centred on x 537
    // like the skin name.
    put_keyed(s, p.plates[4], 328, 240);
    put_keyed(s, p.plates[4], 328, 270);
    draw_text(s, f.f8, "-", 480, 290);
    draw_text(s, f.f8, "+", 580, 290);
    draw_text(s, f.f8, "75", 537 - text_width("75") / 2, 290);
    blend75(s, p.small_cursor[0], 560, 277);
  }
  return s;
}

// page is 0 or 1 and selects game page 9 or 10; it also decides whether the first item offers the
// next or the previous page.
Frame help_screen(const SkinPictures& p, const Fonts& f, const assets::TextPages& pages, int page) {
  Frame s = menu_background(p);
  draw_menu_column(s, p, f, 3);
  draw_centred(s, f.f18, "Help", 360, 320, 15);
  draw_page(s, f, pages.pages[9 + page], 330, 48);
  put_keyed(s, p.plates[4], 328, 465);
  put_keyed(s, p.plates[4], 328, 495);
  draw_text(s, f.f8, page == 0 ? "           Go to next page" : "        Go to previous page", 330, 469);
  draw_text(s, f.f8, "   \"Esc\" Return to main menu", 330, 499);
  blend75(s, p.plates[0], 328, 465);
  return s;
}

// Any other page of the game on the screen that shows it.
Frame game_page_screen(const SkinPictures& p, const Fonts& f, const assets::TextPages& pages, unsigned n,
                       const Frame& preview, const std::string& name) {
  // Help and options pages go to their own builders, which draw the plates and controls those
  // screens need; the remaining pages are composed below.
  if (n == 9 || n == 10) return help_screen(p, f, pages, static_cast<int>(n) - 9);
  if (n == 12 || n == 13 || n == 16 || n == 17)
    return options_screen(p, f, pages, n == 17 ? 0 : n == 13 ? 1 : n == 12 ? 2 : 3, preview, name);
  Frame s = menu_background(p);
  if (n == 14 || n == 11) {
    // The board-complete screen lays the floor over the board first; the tally draws over the
    // emptied board.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 10; ++x) put_keyed(s, p.cells[1], L::BOARD_X + 40 * x, L::BOARD_Y + 40 * y);
  } else {
    // Pages 0 to 4 pass their own number to the menu column, later ones pass 0.
    draw_menu_column(s, p, f, n <= 4 ? static_cast<int>(n) : 0);
  }
  if (n == 8) {
    const std::string question = "Exit to Windows";
    // Centres the question in the 400 pixels from x 322: a width of 100 would start it at 472.
    draw_text(s, f.f8, question, 322 + (400 - text_width(question)) / 2, 150);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) put_keyed(s, p.cells[1], 440 + 70 + 40 * i, 240 + 40 * j);
    draw_text(s, f.f8, "Yes", 474, 280);
    draw_text(s, f.f8, ">>No", 545, 280);
    blend75(s, p.small_cursor[0], 470 + 70, 270);
  }
  // The page text comes after the cells and cursor, so it lies on top. Page 8 starts at y 200 to
  // leave room for the question at 150.
  draw_page(s, f, pages.pages[n], 330, n == 8 ? 200 : 55);
  return s;
}

}  // namespace

// Needs only the game text, which it lays out afresh on each call, so it can be used without
// review_screens. The pages live on the heap and are freed on return.
Frame main_menu_screen(const SkinPictures& p, const ReviewTexts& texts) {
  const Fonts f = fonts_of(p);
  auto game = std::make_unique<assets::TextPages>();
  assets::LayOutTextPages({reinterpret_cast<const std::uint8_t*>(texts.game.data()), texts.game.size()}, 8,
                          assets::GAME_PAGE_WIDTH, *game);
  Frame s = menu_background(p);
  draw_menu_column(s, p, f, 0);
  draw_centred(s, f.f18, "Main Menu", 360, 320, 15);
  draw_page(s, f, game->pages[0], 330, 55);
  return s;
}

// Writes three pictures named after the skin, then, with every_page, one picture per game and
// editor page. Those later names leave out the skin, so two skins written to one folder would use
// the same paths. The options and help pictures use game pages 17 and 9, so the game text must
// reach that far.
void review_screens(const SkinPictures& p, const Frame& preview, const std::string& name, const ReviewTexts& texts,
                    const std::filesystem::path& dir, bool every_page) {
  const Fonts f = fonts_of(p);
  auto game = std::make_unique<assets::TextPages>(), editor = std::make_unique<assets::TextPages>();
  assets::LayOutTextPages({reinterpret_cast<const std::uint8_t*>(texts.game.data()), texts.game.size()}, 8,
                          assets::GAME_PAGE_WIDTH, *game);
  // The editor text has its own page width and glyph gap; laid out with the game's values, its
  // columns would shift.
  assets::LayOutTextPages({reinterpret_cast<const std::uint8_t*>(texts.editor.data()), texts.editor.size()}, 8,
                          assets::EDITOR_PAGE_WIDTH, *editor, assets::EDITOR_GLYPH_GAP);
  write_png(dir / (name + "_menu.png"), main_menu_screen(p, texts));
  write_png(dir / (name + "_options.png"), options_screen(p, f, *game, 0, preview, name));
  write_png(dir / (name + "_help.png"), help_screen(p, f, *game, 0));
  if (!every_page) return;
  for (std::uint32_t n = 0; n < game->page_count; ++n) {
    write_png(dir / ("text_game_" + std::to_string(n) + ".png"), game_page_screen(p, f, *game, n, preview, name));
    std::printf("game page %u: %u glyphs\n", n, game->pages[n].glyph_count);
  }
  for (std::uint32_t n = 0; n < editor->page_count; ++n) {
    // The editor's menu screens: plates only behind a page's items (list rows at y 170 + 30 i),
    // its title in the top bar, the selector on the first item.
    const std::vector<int> items = n == 0 ? std::vector<int>{0, 1, 2, 3, 4, 5} : n == 1 ? std::vector<int>{7, 9, 11}
                                                                                         : std::vector<int>{10, 11};
    Frame s = menu_background(p);
    // Plates go down before the page text, which would otherwise be covered.
    for (const int row : items) put_keyed(s, p.plates[4], 330, 170 + 30 * row);
    draw_page(s, f, editor->pages[n], n == 0 || n == 2 ? 320 : 330, 55);
    const char* title = n == 0 ? "MAIN MENU" : n <= 2 ? "SEND LEVELS" : "HELP";
    draw_centred(s, f.f18, title, 320, 394, 16);
    blend75(s, p.plates[0], 330, 170 + 30 * items.front());
    write_png(dir / ("text_editor_" + std::to_string(n) + ".png"), s);
    std::printf("editor page %u: %u glyphs\n", n, editor->pages[n].glyph_count);
  }
}

}  // namespace databuild
