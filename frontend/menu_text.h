// What the menus draw with: the library's picture set (the game's, or the editor's pictures of
// the same numbers), its text pages laid out once at start-up, and the drawing calls the screens
// use, each taking an image number rather than a surface slot. Also the glyph count of every page
// right after the layout, which the player and hiscore tables are rebuilt from (table_glyphs.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "assets/images/images.h"
#include "assets/text/text_pages.h"

namespace frontend {

// The picture set the menus draw from; the game's unless the editor sets its own.
extern assets::ImageSet* menu_images;
// The library's text pages (the game's "data\text.dat", the editor's "Data\editor.dat").
extern assets::TextPages menu_pages;
// Each page's glyph count right after the layout.
extern std::array<std::uint32_t, assets::MAX_TEXT_PAGES> initial_glyph_count;

// Lays out the library's text file into menu_pages and records every page's initial glyph count
// (IoError, CorruptDataError as LoadTextPages).
void LoadMenuText(std::string_view file, std::uint16_t initial_font, std::uint16_t page_width,
                  unsigned glyph_gap = assets::GAME_GLYPH_GAP);
// The same after laying out text held in memory (tests, tools).
void LayOutMenuText(std::span<const std::uint8_t> text, std::uint16_t initial_font, std::uint16_t page_width,
                    unsigned glyph_gap = assets::GAME_GLYPH_GAP);

// Image numbers the menus share.
inline constexpr std::uint32_t IMAGE_TILES = 1;       // frame 1: the floor tile of the yes/no block
inline constexpr std::uint32_t IMAGE_BACKGROUND = 3;
inline constexpr std::uint32_t IMAGE_PANEL = 6;       // the lower-left panel
inline constexpr std::uint32_t IMAGE_TOP_BAR = 7;
inline constexpr std::uint32_t IMAGE_TEXT_FONT = 8;   // menu texts and tables
inline constexpr std::uint32_t IMAGE_LOGO = 9;
inline constexpr std::uint32_t IMAGE_LIST = 12;       // frames 0..3 the list cursor, 4 an item plate
inline constexpr std::uint32_t IMAGE_NUMBER_FONT = 14;
inline constexpr std::uint32_t IMAGE_TITLE_FONT = 18;
inline constexpr std::uint32_t IMAGE_MIDDLE_CURSOR = 22;
inline constexpr std::uint32_t IMAGE_SMALL_CURSOR = 23;
inline constexpr std::uint32_t LIST_PLATE_FRAME = 4;

// The slot of an image number of the menus' set, 0 when it has none.
std::uint32_t MenuSlot(std::uint32_t image);

// Frame `frame` of an image, keyed, at (x, y).
void DrawMenuFrame(std::uint32_t image, std::uint32_t frame, std::int32_t x, std::int32_t y);
// A cursor: frame `frame` blended at 75 % over what is there.
void BlendMenuFrame(std::uint32_t image, std::uint32_t frame, std::int32_t x, std::int32_t y);
// Text in a font image at the pen (DrawText); returns the pen's x after it.
std::int32_t DrawMenuText(std::uint32_t image, std::string_view text, std::int32_t x, std::int32_t y);
// Text centred in a box (DrawTextCentred).
void DrawMenuTextCentred(std::uint32_t image, std::string_view text, std::int32_t box_left, std::uint32_t box_width,
                         std::int32_t y);
// A text page of menu_pages at an origin, remembered as the pages' origin (DrawTextPage).
void DrawMenuPage(std::uint32_t page, std::int32_t x, std::int32_t y);

// The width every menu centres and right-aligns with (TextWidth of the one glyph width table).
std::int32_t MenuTextWidth(std::string_view text);

}  // namespace frontend
