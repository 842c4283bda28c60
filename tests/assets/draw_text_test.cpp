// Text drawing on a headless 5-6-5 screen with a font whose every glyph is a 2 x 2 square of its
// own colour, so the back buffer shows which glyph went where.
#include "assets/text/draw_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "assets/images/container.h"
#include "tests/platform/display_fixture.h"

namespace {

std::uint16_t glyph_colour(std::uint8_t c) { return static_cast<std::uint16_t>(0x0800 + c); }

class DrawText : public ::testing::Test {
 protected:
  void SetUp() override {
    display_testing::start_screen(16);
    assets::Container font(2, 2, 224);
    for (std::size_t f = 0; f < 224; ++f)
      for (auto& p : font.frame(f)) p = glyph_colour(static_cast<std::uint8_t>(f + 32));
    slot = dxsystem::create_image(assets::WriteContainer(font), dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY, 0, 8);
    ASSERT_NE(slot, 0u);
    assets::game_images.handle[8] = slot;
    dxsystem::clear_back_buffer();
  }
  void TearDown() override {
    assets::game_images.handle[8] = 0;
    display_testing::stop_screen();
  }
  std::uint32_t at(std::int32_t x, std::int32_t y) const { return display_testing::pixel_at(*dxsystem::back_buffer, x, y); }
  std::uint32_t slot = 0;
};

TEST_F(DrawText, AdvancesByWidthPlusTwo) {
  EXPECT_EQ(assets::DrawText(slot, "ABC", 1, 100, 50), 153);  // TextWidth says 50
  EXPECT_EQ(assets::TextWidth("ABC", 1), 50u);
  EXPECT_EQ(at(100, 50), glyph_colour('A'));
  EXPECT_EQ(at(100 + 20, 50), glyph_colour('B'));
  EXPECT_EQ(at(100 + 20 + 17, 51), glyph_colour('C'));
  EXPECT_EQ(at(102, 50), 0u);  // between glyphs: untouched
}

TEST_F(DrawText, UpperCharactersOfWidthOneAdvanceThree) {
  const std::string text{'\x80', '\x81', '\xFF'};
  EXPECT_EQ(assets::DrawText(slot, text, 1, 10, 10), 19);
  EXPECT_EQ(at(13, 10), glyph_colour(0x81));
  EXPECT_EQ(at(16, 11), glyph_colour(0xFF));
}

TEST_F(DrawText, CentresWithTextWidthAndAnUnsignedHalving) {
  assets::DrawTextCentred(slot, "Main Menu", 1, 360, 320, 15);
  const std::int32_t x = 360 + (320 - static_cast<std::int32_t>(assets::TextWidth("Main Menu", 1))) / 2;
  EXPECT_EQ(at(x, 15), glyph_colour('M'));
  EXPECT_EQ(at(x - 1, 15), 0u);
  // Wider than its box: lands beyond the screen, nothing is drawn anywhere.
  dxsystem::clear_back_buffer();
  assets::DrawTextCentred(slot, "Much too wide for this box", 1, 360, 20, 15);
  for (std::int32_t y = 0; y < 600; y += 1)
    for (std::int32_t xx = 0; xx < 800; xx += 1) ASSERT_EQ(at(xx, y), 0u);
}

TEST_F(DrawText, DrawsAPageAtItsOriginAndRemembersIt) {
  auto pages = std::make_unique<assets::TextPages>();
  const std::string text = "ab\r\n{$mf:99}c{$mf:8}{$align:r}d\r\n{$eop}\r\nnext{$eof}";
  assets::LayOutTextPages(std::vector<std::uint8_t>(text.begin(), text.end()), 8, 402, *pages);
  assets::DrawTextPage(*pages, 330, 55, 0);
  EXPECT_EQ(pages->origin_x, 330);
  EXPECT_EQ(pages->origin_y, 55);
  EXPECT_EQ(at(330, 55), glyph_colour('a'));
  EXPECT_EQ(at(330 + 15, 55), glyph_colour('b'));
  EXPECT_EQ(at(330, 85), 0u);  // image 99 has no surface: nothing drawn
  EXPECT_EQ(at(330 + 402 - 15, 86), glyph_colour('d'));
  // Page beyond the structure, and an empty page: nothing, but the origin is kept.
  dxsystem::clear_back_buffer();
  assets::DrawTextPage(*pages, 10, 20, 5);
  assets::DrawTextPage(*pages, 10, 20, 40);
  EXPECT_EQ(pages->origin_x, 10);
  EXPECT_EQ(at(10, 20), 0u);
  // The selected row again, at the origin last used.
  std::uint32_t index = pages->pages[1].glyph_count;
  assets::AppendTextGlyphs(pages->pages[1], "XY", 5, 30, index);
  assets::RedrawPageGlyphs(*pages, 1, 4, 5);
  EXPECT_EQ(at(10 + 5, 20 + 30), glyph_colour('X'));
  EXPECT_EQ(at(10 + 5 + 19, 20 + 31), glyph_colour('Y'));
  EXPECT_EQ(at(10, 20), 0u);  // glyph 0 ("n") is not part of the row
}

}  // namespace
