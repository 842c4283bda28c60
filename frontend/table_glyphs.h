// The glyph lists of the player and hiscore tables: a table is rebuilt by cutting its text page
// back to the glyphs the layout left in it and appending its rows as glyphs. Each row notes the
// range of its glyphs, so that the selected row can be drawn a second time on its own, over its
// plate, at the origin the page was last drawn at.
#pragma once

#include <cstdint>
#include <string_view>

namespace frontend {

// The glyphs of one table row: indices first .. last of the page's glyph list.
struct GlyphRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
};

// The page's glyph count back to its count right after the layout.
void ResetTableGlyphs(std::uint32_t page);
// The index the next appended glyph gets.
std::uint32_t TableGlyphIndex(std::uint32_t page);
// Appends one glyph per character of `text` (image 8) with the pen at (x, y), advancing like
// DrawText; returns the pen's x after it.
std::int32_t AppendTableText(std::uint32_t page, std::string_view text, std::int32_t x, std::int32_t y);
// Appends `text` so that its TextWidth ends at `right_edge`.
void AppendTableTextRight(std::uint32_t page, std::string_view text, std::int32_t right_edge, std::int32_t y);
// The range from `first` to the last glyph appended so far.
GlyphRange TableRowSince(std::uint32_t page, std::uint32_t first);
// Draws the range's glyphs again at the pages' last origin.
void DrawTableRow(std::uint32_t page, GlyphRange row);

}  // namespace frontend
