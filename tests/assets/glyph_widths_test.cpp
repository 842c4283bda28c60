// The glyph width table and the text measure built on it.
#include "assets/text/glyph_widths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row holds 16 consecutive codes starting at its first, and the six rows cover 32 to 127. 'A'
// is code 65, so it is entry 1 of the row at 64: width 18.
TEST(GlyphWidths, MatchTheFontRowByRow) {
  struct Row {
    unsigned first;
    std::array<unsigned, 16> widths;
  };
  const Row rows[] = {
      {32, {7, 7, 10, 1, 14, 22, 19, 4, 8, 7, 10, 12, 6, 8, 6, 9}},
      {48, {15, 15, 14, 12, 16, 13, 14, 13, 15, 15, 7, 7, 7, 1, 1, 10}},
      {64, {25, 18, 15, 14, 16, 13, 13, 17, 16, 7, 7, 16, 13, 23, 16, 17}},
      {80, {16, 16, 17, 15, 15, 16, 17, 23, 17, 18, 14, 7, 7, 7, 13, 10}},
      {96, {7, 14, 14, 10, 14, 13, 10, 14, 14, 6, 6, 15, 6, 21, 13, 14}},
      {112, {14, 14, 10, 12, 9, 14, 14, 23, 14, 15, 12, 8, 1, 9, 13, 1}},
  };
  for (const Row& r : rows)
    for (unsigned i = 0; i < 16; ++i)
      EXPECT_EQ(assets::GlyphWidth(1, static_cast<std::uint8_t>(r.first + i)), r.widths[i])
          << "code " << r.first + i;
}

TEST(GlyphWidths, UpperHalfIsOneExceptTheDrawnLetters) {
  const std::pair<unsigned, unsigned> wide[] = {{130, 13}, {132, 14}, {135, 11}, {138, 13},
                                                {142, 18}, {149, 14}, {151, 14}, {153, 16},
                                                {154, 16}, {161, 6},  {225, 16}};
  // The counter is wider than a byte on purpose, since a std::uint8_t would wrap to 0 and never
  // reach 256. Codes not in the list must have width 1.
  for (unsigned c = 128; c < 256; ++c) {
    unsigned expected = 1;
    for (const auto& [code, width] : wide)
      if (code == c) expected = width;
    EXPECT_EQ(assets::GlyphWidth(1, static_cast<std::uint8_t>(c)), expected) << "code " << c;
  }
}

// The extra one follows the last character too: "ABC" is 18 + 15 + 14 plus 3, which makes 50.
// DrawText moves on by width plus two instead, so a drawn text ends further right than its measure
// says. A control code adds neither a width nor the extra one.
TEST(GlyphWidths, TextWidthIsWidthPlusOnePerCharacter) {
  EXPECT_EQ(assets::TextWidth("ABC", 1), 18u + 15 + 14 + 3);
  EXPECT_EQ(assets::TextWidth("", 1), 0u);
  EXPECT_EQ(assets::TextWidth(">>", 1), 4u);  // the thin spacers
  EXPECT_EQ(assets::TextWidth(std::string("\x80\x81\xFF"), 1), 6u);
  // Codes below 32 have no glyph and take no room.
  EXPECT_EQ(assets::TextWidth(std::string("A\tB"), 1), assets::TextWidth("AB", 1));
  // Every table number measures with the one table.
  EXPECT_EQ(assets::TextWidth("Main Menu", 0), assets::TextWidth("Main Menu", 1));
}

}  // namespace
