// Text pages: the running text of the menus and help screens, laid out once from a packed file in
// a small markup of commands in braces into numbered pages of positioned glyphs, which a screen
// then draws at an origin of its choice. The player and hiscore tables append their rows to two
// of the pages. This module owns the page structure, the markup and the layout; drawing a page
// needs surfaces and lives with the text drawing (draw_text.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace assets {

inline constexpr int MAX_TEXT_PAGES = 21;
inline constexpr int MAX_PAGE_GLYPHS = 501;
inline constexpr std::size_t MAX_TEXT_LINE = 255;  // longer lines are cut

// One glyph, relative to the page origin: frame `frame` of image `image`.
struct Glyph {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t image = 0;
  std::uint16_t frame = 0;
  bool operator==(const Glyph&) const = default;
};

struct TextPage {
  std::uint32_t glyph_count = 0;
  std::array<Glyph, MAX_PAGE_GLYPHS> glyphs{};
};

struct TextPages {
  std::uint32_t page_count = 0;
  std::array<TextPage, MAX_TEXT_PAGES> pages{};
  std::uint16_t line_height = 30;
  std::uint16_t initial_font = 8;
  std::int16_t origin_x = 0;  // where a page was last drawn
  std::int16_t origin_y = 0;
};

// How far the layout advances after a glyph, beyond its width: the game's help text measures
// like `TextWidth` (1); the editor's pages advance like `DrawText` (2).
inline constexpr unsigned GAME_GLYPH_GAP = 1;
inline constexpr unsigned EDITOR_GLYPH_GAP = 2;

inline constexpr std::string_view GAME_TEXT_FILE = "data\\text.dat";
inline constexpr std::uint16_t GAME_PAGE_WIDTH = 402;
inline constexpr std::uint16_t EDITOR_PAGE_WIDTH = 394;

// Lays out unpacked text into `pages`, replacing whatever they held. Lines end with CR LF (a
// bare LF is taken as well). The layout stops at "{$eof}", at the end of the text when it has no
// "{$eof}", or when a 22nd page would begin; glyphs beyond a page's 501 are dropped. Character
// codes below 32 have no glyph and are passed over.
void LayOutTextPages(std::span<const std::uint8_t> text, std::uint16_t initial_font,
                     std::uint16_t page_width, TextPages& pages, unsigned glyph_gap = GAME_GLYPH_GAP);

// Appends one glyph per character of `text` to `page` at the running index (image 8, frame
// c − 32, the pen starting at (x, y) and advancing like `DrawText`, by width + 2), advancing the
// index by one per character; the page's glyph count becomes the index. The player and hiscore
// tables are built this way. Characters below 32 are passed over, and glyphs beyond the page's
// 501 are dropped (the index stops there). Returns the pen's x after the text.
int AppendTextGlyphs(TextPage& page, std::string_view text, int x, int y, std::uint32_t& index);

// The font image of the table glyphs.
inline constexpr std::uint16_t TABLE_FONT_IMAGE = 8;

// Reads and unpacks a packed text file and lays it out (IoError, CorruptDataError).
void LoadTextPages(std::string_view file, std::uint16_t initial_font, std::uint16_t page_width,
                   TextPages& pages, unsigned glyph_gap = GAME_GLYPH_GAP);

}  // namespace assets
