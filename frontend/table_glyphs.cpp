// The table glyph lists (see table_glyphs.h).
#include "frontend/table_glyphs.h"

#include "assets/text/draw_text.h"
#include "frontend/menu_text.h"

namespace frontend {

namespace {
// The remainder keeps the index inside the array, so a page number of MAX_TEXT_PAGES wraps to page
// 0. The reference lets ResetTableGlyphs change the count in menu_pages itself.
assets::TextPage& page_of(std::uint32_t page) { return menu_pages.pages[page % assets::MAX_TEXT_PAGES]; }
}  // namespace

void ResetTableGlyphs(std::uint32_t page) {
  page_of(page).glyph_count = initial_glyph_count[page % assets::MAX_TEXT_PAGES];
}

std::uint32_t TableGlyphIndex(std::uint32_t page) { return page_of(page).glyph_count; }

std::int32_t AppendTableText(std::uint32_t page, std::string_view text, std::int32_t x, std::int32_t y) {
  // Starting at the current count puts the text behind the glyphs already on the page.
  std::uint32_t index = page_of(page).glyph_count;
  return assets::AppendTextGlyphs(page_of(page), text, x, y, index);
}

void AppendTableTextRight(std::uint32_t page, std::string_view text, std::int32_t right_edge, std::int32_t y) {
  AppendTableText(page, text, right_edge - MenuTextWidth(text), y);
}

GlyphRange TableRowSince(std::uint32_t page, std::uint32_t first) {
  const std::uint32_t count = page_of(page).glyph_count;
  // The range includes its last index: first 40 and count 45 give 40..44. With nothing appended,
  // count 40 gives 40..40, since a range cannot be empty.
  const std::uint32_t last = count > first ? count - 1 : first;
  return GlyphRange{static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)};
}

void DrawTableRow(std::uint32_t page, GlyphRange row) {
  assets::RedrawPageGlyphs(menu_pages, page, row.first, row.last, *menu_images);
}

}  // namespace frontend
