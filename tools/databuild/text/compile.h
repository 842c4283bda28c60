// Text files in the game's markup ("data\text.dat", "Data\editor.dat"), made from the project's
// sources. A source is the markup itself plus a few directives the builder resolves, so that
// columns and centred items land on exact pixels with the font's widths:
//   {@x:N}  fills with spaces (and the thin ">" spacer) up to x = N on the page
//   {@c:N}  the same, so that the rest of the line is centred on x = N
//   {@r:N}  the same, so that the rest of the line ends at x = N
//   {# ...} a comment, up to the end of the line
// Lines end in CR LF in the result.
#pragma once

#include <string>
#include <string_view>

namespace databuild {

// `glyph_gap` is the layout's advance beyond each glyph's width: 1 for the game's text, 2 for
// the editor's. Throws std::runtime_error naming the line for a directive it cannot meet.
std::string compile_text(std::string_view source, unsigned glyph_gap);

// The width a piece of text takes in the layout (commands in braces take none), and the width of
// its glyphs alone (without the gap after the last one).
int layout_advance(std::string_view text, unsigned glyph_gap);

}  // namespace databuild
