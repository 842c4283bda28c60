// Fuzz target for the text-page layout: any bytes as the packed text file and as its text, in the
// game's and the editor's variant. The layout must stay inside the page structure.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "assets/codec/codec.h"
#include "assets/text/glyph_widths.h"
#include "assets/text/text_pages.h"

namespace {

void check(std::span<const std::uint8_t> text, unsigned gap, assets::TextPages& pages) {
  assets::LayOutTextPages(text, 8, 402, pages, gap);
  if (pages.page_count < 1 || pages.page_count > assets::MAX_TEXT_PAGES) std::abort();
  for (const assets::TextPage& p : pages.pages) {
    if (p.glyph_count > assets::MAX_PAGE_GLYPHS) std::abort();
    for (std::uint32_t i = 0; i < p.glyph_count; ++i)
      if (p.glyphs[i].frame >= assets::GLYPH_COUNT) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto pages = std::make_unique<assets::TextPages>();
  const std::span<const std::uint8_t> input(data, size);
  check(input, assets::GAME_GLYPH_GAP, *pages);
  check(input, assets::EDITOR_GLYPH_GAP, *pages);
  try {
    check(assets::UnpackBuffer(input, 1u << 20), assets::GAME_GLYPH_GAP, *pages);
  } catch (const assets::CodecError&) {
  }
  return 0;
}
