// Drawing text with the bitmap fonts: a string at a pen position, a string centred in a box, and
// a laid-out text page at an origin. Every glyph is frame c − 32 of a font image, copied with its
// colour key onto the back buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/images/images.h"
#include "assets/text/glyph_widths.h"
#include "assets/text/text_pages.h"

namespace assets {

// Draws each character at the pen and advances the pen by its width + 2. Returns the pen's x
// after the text. Characters below 32 have no glyph and are passed over.
std::int32_t DrawText(std::uint32_t image_handle, std::string_view text, std::uint16_t table, std::int32_t x,
                      std::int32_t y);

// Draws the text at x = box left + (box width − TextWidth) / 2, the halving unsigned: a text
// wider than its box lands beyond the screen and is not drawn, as the menus have always had it.
void DrawTextCentred(std::uint32_t image_handle, std::string_view text, std::uint16_t table, std::int32_t box_left,
                     std::uint32_t box_width, std::int32_t y);

// Remembers (x, y) as the pages' origin and draws every glyph of the page at (x + glyph x,
// y + glyph y), each with the slot its image number has in `images` (the game's set unless the
// editor draws). A page beyond the structure or without glyphs draws nothing.
void DrawTextPage(TextPages& pages, std::int32_t x, std::int32_t y, std::uint32_t page,
                  const ImageSet& images = game_images);

// Draws glyphs first .. last of a page again at the origin the page was last drawn at (the
// selected row of the player and hiscore tables).
void RedrawPageGlyphs(const TextPages& pages, std::uint32_t page, std::uint32_t first, std::uint32_t last,
                      const ImageSet& images = game_images);

}  // namespace assets
