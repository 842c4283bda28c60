// The menus' pictures, pages and drawing calls (see menu_text.h).
#include "frontend/menu_text.h"

#include "assets/text/draw_text.h"
#include "assets/text/glyph_widths.h"
#include "platform/display/draw.h"

namespace frontend {

// The pointer is read at each drawing call, so setting another picture set changes what the next
// call draws; the pages are not laid out again for it.
assets::ImageSet* menu_images = &assets::game_images;
assets::TextPages menu_pages;
std::array<std::uint32_t, assets::MAX_TEXT_PAGES> initial_glyph_count{};

namespace {
// Has to run straight after a layout, before any table row is appended: rows counted here would
// survive ResetTableGlyphs and pile up with each rebuild.
void record_initial_counts() {
  for (std::size_t p = 0; p < initial_glyph_count.size(); ++p) initial_glyph_count[p] = menu_pages.pages[p].glyph_count;
}
}  // namespace

void LoadMenuText(std::string_view file, std::uint16_t initial_font, std::uint16_t page_width, unsigned glyph_gap) {
  // When this throws, the recording below is skipped and the counts stay those of the previous
  // layout, or zero if there was none.
  assets::LoadTextPages(file, initial_font, page_width, menu_pages, glyph_gap);
  record_initial_counts();
}

void LayOutMenuText(std::span<const std::uint8_t> text, std::uint16_t initial_font, std::uint16_t page_width,
                    unsigned glyph_gap) {
  assets::LayOutTextPages(text, initial_font, page_width, menu_pages, glyph_gap);
  record_initial_counts();
}

std::uint32_t MenuSlot(std::uint32_t image) { return assets::ImageSlotOf(*menu_images, image); }

void DrawMenuFrame(std::uint32_t image, std::uint32_t frame, std::int32_t x, std::int32_t y) {
  dxsystem::put_frame_keyed(MenuSlot(image), frame, x, y);
}

void BlendMenuFrame(std::uint32_t image, std::uint32_t frame, std::int32_t x, std::int32_t y) {
  dxsystem::put_frame_blend(MenuSlot(image), frame, x, y);
}

std::int32_t DrawMenuText(std::uint32_t image, std::string_view text, std::int32_t x, std::int32_t y) {
  // The same width table as in DrawMenuTextCentred and MenuTextWidth; a different one here would
  // put measured text out of line with drawn text.
  return assets::DrawText(MenuSlot(image), text, assets::GLYPH_WIDTH_TABLE_1, x, y);
}

void DrawMenuTextCentred(std::uint32_t image, std::string_view text, std::int32_t box_left, std::uint32_t box_width,
                         std::int32_t y) {
  assets::DrawTextCentred(MenuSlot(image), text, assets::GLYPH_WIDTH_TABLE_1, box_left, box_width, y);
}

void DrawMenuPage(std::uint32_t page, std::int32_t x, std::int32_t y) {
  assets::DrawTextPage(menu_pages, x, y, page, *menu_images);
}

std::int32_t MenuTextWidth(std::string_view text) {
  // Signed, so that a caller can subtract it from an x: right edge 100 and width 120 give a pen at
  // -20.
  return static_cast<std::int32_t>(assets::TextWidth(text, assets::GLYPH_WIDTH_TABLE_1));
}

}  // namespace frontend
