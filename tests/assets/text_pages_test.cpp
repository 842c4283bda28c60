// Text pages: the markup, the layout rules and the limits of the page structure.
#include "assets/text/text_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/codec/codec.h"
#include "assets/files/io_error.h"
#include "assets/text/glyph_widths.h"
#include "tests/support/temp_folder.h"

namespace {

using assets::Glyph;
using assets::TextPages;

std::unique_ptr<TextPages> lay_out(const std::string& text, unsigned gap = assets::GAME_GLYPH_GAP,
                                   std::uint16_t width = assets::GAME_PAGE_WIDTH) {
  auto pages = std::make_unique<TextPages>();
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  assets::LayOutTextPages(bytes, 8, width, *pages, gap);
  return pages;
}

std::vector<Glyph> glyphs(const TextPages& p, int page) {
  const auto& pg = p.pages[static_cast<std::size_t>(page)];
  return std::vector<Glyph>(pg.glyphs.begin(), pg.glyphs.begin() + pg.glyph_count);
}

int w(char c) { return static_cast<int>(assets::GlyphWidth(1, static_cast<std::uint8_t>(c))); }

TEST(TextPages, LaysOutGlyphsByWidthPlusOneAndLinesByThirty) {
  const auto p = lay_out("AB\r\nc\r\n{$eof}\r\n");
  EXPECT_EQ(p->page_count, 1u);
  const std::vector<Glyph> expected{{0, 0, 8, 'A' - 32}, {static_cast<std::int16_t>(w('A') + 1), 0, 8, 'B' - 32},
                                    {0, 30, 8, 'c' - 32}};
  EXPECT_EQ(glyphs(*p, 0), expected);
  EXPECT_EQ(p->line_height, 30);
  EXPECT_EQ(p->initial_font, 8);
}

TEST(TextPages, TheEditorAdvancesLikeDrawTextButMeasuresLikeTextWidth) {
  const auto p = lay_out("AB\r\n{$align:r}AB\r\n{$eof}", assets::EDITOR_GLYPH_GAP, assets::EDITOR_PAGE_WIDTH);
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[1].x, w('A') + 2);
  const int right = 394 - static_cast<int>(assets::TextWidth("AB", 1));
  EXPECT_EQ(g[2].x, right);
  EXPECT_EQ(g[3].x, right + w('A') + 2);
}

TEST(TextPages, CentresAFiveLetterWord) {
  const auto p = lay_out("{$align:c}Hello\r\n{$eof}");
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].x, (402 - static_cast<int>(assets::TextWidth("Hello", 1))) / 2);
  EXPECT_EQ(g[0].frame, 'H' - 32);
  EXPECT_EQ(g[4].frame, 'o' - 32);
}

TEST(TextPages, AlignmentMeasuresTheRestOfTheLineCommandsIncluded) {
  const std::string rest = "ab{$mf:14}cd";
  const auto p = lay_out("{$align:r}" + rest + "\r\nx\r\n{$eof}");
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].x, 402 - static_cast<int>(assets::TextWidth(rest, 1)));
  EXPECT_EQ(g[4].x, 0);  // the next line starts at the left again
}

TEST(TextPages, FontCommandSwitchesTheFollowingGlyphsOnly) {
  const auto p = lay_out("a{$mf:14}b\r\nc{$mf:8x}d{$mf:}e\r\n{$eof}");
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].image, 8);
  EXPECT_EQ(g[1].image, 14);
  EXPECT_EQ(g[2].image, 14);  // the font stays across lines
  EXPECT_EQ(g[3].image, 8);   // digits up to the first non-digit, the rest skipped
  EXPECT_EQ(g[4].image, 0);   // no digits: 0
  EXPECT_EQ(g[1].x, w('a') + 1);  // the command itself takes no room
}

TEST(TextPages, CommandsWithoutEffectLeaveNoTrace) {
  const auto plain = lay_out("one two\r\nthree\r\n{$eof}");
  for (const char* cmd : {"{$bh:12}", "{$eh}", "{$lf:3}", "{$slf:1}", "{$font:arial}", "{$sprite:4,5}",
                          "{$align:l}", "{$align:s}", "{whatever}", "{}", "{$EOF}"}) {
    const auto p = lay_out(std::string("one ") + cmd + "two\r\nth" + cmd + "ree" + cmd + "\r\n{$eof}");
    EXPECT_EQ(glyphs(*p, 0), glyphs(*plain, 0)) << cmd;
    EXPECT_EQ(p->page_count, 1u) << cmd;
  }
}

TEST(TextPages, ACommandSpanningLinesSkipsThemWithoutAdvancing) {
  const auto p = lay_out("ab{$bh:\r\nskipped\r\nskipped too}c\r\nd\r\n{$eof}");
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[2].frame, 'c' - 32);
  EXPECT_EQ(g[2].y, 0);  // on the line of the closing brace, but y as if no line had passed
  EXPECT_EQ(g[2].x, w('a') + 1 + w('b') + 1);  // nor is x reset: the skipped line ends never happened
  // The closing brace's line ends the line: the next line is one line height further down.
  EXPECT_EQ(g[3].y, 30);
}

TEST(TextPages, EmptyLinesAdvanceOnlyY) {
  const auto p = lay_out("a\r\n\r\n\r\nb\r\n{$eof}");
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].y - g[0].y, 90);  // two empty lines move the next text down by 60 more
}

TEST(TextPages, EndOfPageStartsTheNextAtTheTopAndIgnoresTheRestOfItsLine) {
  const auto p = lay_out("a\r\nb{$eop}lost\r\nc\r\n{$eop}\r\n\r\nd{$eof}e\r\nnever\r\n");
  EXPECT_EQ(p->page_count, 3u);
  EXPECT_EQ(glyphs(*p, 0), (std::vector<Glyph>{{0, 0, 8, 'a' - 32}, {0, 30, 8, 'b' - 32}}));
  EXPECT_EQ(glyphs(*p, 1), (std::vector<Glyph>{{0, 0, 8, 'c' - 32}}));
  EXPECT_EQ(glyphs(*p, 2), (std::vector<Glyph>{{0, 30, 8, 'd' - 32}}));
}

TEST(TextPages, ControlCharactersAreNotGlyphs) {
  const auto p = lay_out(std::string("a\tb\x01") + "\r\n{$eof}");
  const auto g = glyphs(*p, 0);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].x, w('a') + 1);
}

TEST(TextPages, LinesAreCutTo255Characters) {
  const auto p = lay_out(std::string(300, '.') + "\r\n{$eof}");
  EXPECT_EQ(p->pages[0].glyph_count, 255u);
  // A command beyond the cut is lost with the rest of the line.
  const auto q = lay_out(std::string(255, '.') + "{$eof}\r\nx\r\n");
  EXPECT_EQ(q->pages[0].glyph_count, 256u);
}

TEST(TextPages, LimitsOfTheStructure) {
  struct Case {
    const char* what;
    std::string text;
    std::uint32_t pages;
    std::uint32_t last_count;  // glyphs on the last page laid out
  };
  std::string many_pages;
  for (int i = 0; i < 30; ++i) many_pages += "p" + std::to_string(i) + "{$eop}\r\n";
  const Case cases[] = {
      {"no $eof", "ab\r\ncd", 1, 4},
      {"no $eof after a page", "ab{$eop}\r\ncd\r\n", 2, 2},
      {"unclosed command", "ab{$bh:\r\nnothing closes this", 1, 2},
      {"30 pages", many_pages + "{$eof}", 21, 3},
      {"empty", "", 1, 0},
  };
  for (const Case& c : cases) {
    const auto p = lay_out(c.text);
    EXPECT_EQ(p->page_count, c.pages) << c.what;
    EXPECT_EQ(p->pages[c.pages - 1].glyph_count, c.last_count) << c.what;
  }
  // More than 501 glyphs on a page: the page keeps its first 501, the next page is laid out.
  std::string crowded;
  for (int i = 0; i < 30; ++i) crowded += std::string(20, 'i') + "\r\n";
  const auto p = lay_out(crowded + "{$eop}\r\nnext{$eof}");
  EXPECT_EQ(p->pages[0].glyph_count, 501u);
  EXPECT_EQ(p->pages[0].glyphs[500].y, 25 * 30);
  EXPECT_EQ(p->pages[1].glyph_count, 4u);
}

TEST(TextPages, ALaterLayoutReplacesAnEarlierOne) {
  auto p = lay_out("abc{$eop}\r\ndef{$eof}");
  const std::vector<std::uint8_t> again{'x', '{', '$', 'e', 'o', 'f', '}'};
  assets::LayOutTextPages(again, 8, 402, *p);
  EXPECT_EQ(p->page_count, 1u);
  EXPECT_EQ(p->pages[0].glyph_count, 1u);
  EXPECT_EQ(p->pages[1].glyph_count, 0u);
}

TEST(AppendTextGlyphs, AddsTableRowsBehindTheLaidOutText) {
  auto p = lay_out("Players{$eop}\r\n{$eof}");
  assets::TextPage& page = p->pages[0];
  std::uint32_t index = page.glyph_count;  // the saved initial count
  const int end = assets::AppendTextGlyphs(page, "1.", 10, 90, index);
  assets::AppendTextGlyphs(page, std::string("A\x01") + "B", end, 90, index);
  EXPECT_EQ(index, 7u + 4);
  EXPECT_EQ(page.glyph_count, 11u);
  EXPECT_EQ(page.glyphs[7], (Glyph{10, 90, 8, '1' - 32}));
  EXPECT_EQ(page.glyphs[8].x, 10 + w('1') + 2);
  EXPECT_EQ(end, 10 + w('1') + 2 + w('.') + 2);
  EXPECT_EQ(page.glyphs[10].x, end + w('A') + 2);  // the control character takes no place
  // A full page drops what does not fit and keeps its count at the limit.
  index = 495;
  assets::AppendTextGlyphs(page, "0123456789", 0, 0, index);
  EXPECT_EQ(index, 501u);
  EXPECT_EQ(page.glyph_count, 501u);
  EXPECT_EQ(page.glyphs[500].frame, '5' - 32);
}

TEST(TextPages, LoadsAPackedFile) {
  testing_support::TempGameFolder folder;
  const std::string text = "Hi\r\n{$eof}\r\n";
  folder.write("data/text.dat", assets::PackBytes(std::vector<std::uint8_t>(text.begin(), text.end())));
  auto pages = std::make_unique<TextPages>();
  assets::LoadTextPages(assets::GAME_TEXT_FILE, 8, 402, *pages);
  EXPECT_EQ(pages->pages[0].glyph_count, 2u);
  EXPECT_THROW(assets::LoadTextPages("Data\\editor.dat", 8, 394, *pages, assets::EDITOR_GLYPH_GAP), assets::IoError);
}

}  // namespace
