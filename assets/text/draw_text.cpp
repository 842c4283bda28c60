// Text drawing (see draw_text.h).
#include "assets/text/draw_text.h"

#include "platform/display/draw.h"

namespace assets {
namespace {

// The slot is looked up by image number at each draw, so a laid-out page stays usable after its
// images are reloaded into other slots.
void draw_glyph(const Glyph& g, std::int32_t x, std::int32_t y, const ImageSet& images) {
  dxsystem::put_frame_keyed(ImageSlotOf(images, g.image), g.frame, x + g.x, y + g.y);
}

}  // namespace

std::int32_t DrawText(std::uint32_t image_handle, std::string_view text, std::uint16_t table, std::int32_t x,
                      std::int32_t y) {
  for (const char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (!HasGlyph(c)) continue;
    dxsystem::put_frame_keyed(image_handle, c - FIRST_GLYPH_CODE, x, y);
    // With "AB" at x = 100, A is 18 wide and B 15, so B lands at 120 and the returned pen is 137.
    x += static_cast<std::int32_t>(GlyphWidth(table, c) + 2);
  }
  return x;
}

void DrawTextCentred(std::uint32_t image_handle, std::string_view text, std::uint16_t table, std::int32_t box_left,
                     std::uint32_t box_width, std::int32_t y) {
  // A box of 100 and a text of 120 wrap to 4294967276, and half of that is an offset of
  // 2147483638.
  const std::uint32_t offset = (box_width - TextWidth(text, table)) / 2;
  DrawText(image_handle, text, table, static_cast<std::int32_t>(static_cast<std::uint32_t>(box_left) + offset), y);
}

void DrawTextPage(TextPages& pages, std::int32_t x, std::int32_t y, std::uint32_t page, const ImageSet& images) {
  // The origin is stored before the page check, so even a call with a page out of range moves
  // where RedrawPageGlyphs draws.
  pages.origin_x = static_cast<std::int16_t>(x);
  pages.origin_y = static_cast<std::int16_t>(y);
  if (page >= MAX_TEXT_PAGES) return;
  const TextPage& p = pages.pages[page];
  for (std::uint32_t i = 0; i < p.glyph_count && i < MAX_PAGE_GLYPHS; ++i) draw_glyph(p.glyphs[i], x, y, images);
}

void RedrawPageGlyphs(const TextPages& pages, std::uint32_t page, std::uint32_t first, std::uint32_t last,
                      const ImageSet& images) {
  if (page >= MAX_TEXT_PAGES) return;
  const TextPage& p = pages.pages[page];
  // The last index is inclusive and may exceed the page, since the glyph count ends the loop; a
  // last below first draws nothing.
  for (std::uint32_t i = first; i <= last && i < p.glyph_count && i < MAX_PAGE_GLYPHS; ++i)
    draw_glyph(p.glyphs[i], pages.origin_x, pages.origin_y, images);
}

}  // namespace assets
