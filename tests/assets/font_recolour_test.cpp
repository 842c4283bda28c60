// Font recolouring: the channel blend, transparency, and the frame that keeps its colours.
#include "assets/images/font_recolour.h"

#include <gtest/gtest.h>

#include "assets/images/container.h"
#include "assets/skins/skin_record.h"

namespace {

// Packs 5-6-5: red and blue take 0 to 31, green 0 to 63. Nothing is masked, so a larger value
// would spill into the neighbouring channel.
constexpr std::uint16_t rgb(unsigned r, unsigned g, unsigned b) { return static_cast<std::uint16_t>(r << 11 | g << 5 | b); }

TEST(FontRecolour, BlendsEachChannelBetweenTheDarkAndTheBrightColour) {
  struct Case {
    std::uint16_t p, a, b, expected;
  };
  // A is the colour at full level and B the one at zero. Halfway, red is (20 * 16 + 4 * 16) / 32 =
  // 12. At 31 one part of B remains: (20 * 31 + 4) / 32 = 19 after rounding down, not 20.
  const std::uint16_t A = rgb(20, 40, 10), B = rgb(4, 8, 30);
  const Case cases[] = {
      {rgb(31, 63, 31), A, B, rgb((20 * 31 + 4 * 1) / 32, (40 * 63 + 8 * 1) / 64, (10 * 31 + 30 * 1) / 32)},
      {rgb(0, 0, 1), A, B, rgb(4, 8, (10 + 30 * 31) / 32)},  // zero channels take the dark colour
      {rgb(16, 32, 16), A, B, rgb(12, 24, 20)},              // halfway
      {rgb(31, 63, 31), 0xFFFF, 0xFFFF, rgb(31, 63, 31)},
      {rgb(31, 63, 31), 0x0000, 0x0000, 0x0000},  // black glyph pixels become transparent, as designed
      {0, 0xFFFF, 0xFFFF, 0},                     // transparent stays transparent whatever the pair
  };
  for (const Case& c : cases)
    EXPECT_EQ(assets::RecolourPixel(c.p, c.a, c.b), c.expected) << std::hex << c.p << " " << c.a << " " << c.b;
}

TEST(FontRecolour, RecoloursEveryFrameButTheGlyphOfLessThan) {
  assets::Container font(3, 2, 224);
  // Every fifth pixel is transparent. The others run from 0x8410 up to at most 0x894F, so none of
  // them becomes 0 by overflow.
  for (std::size_t i = 0; i < font.pixels.size(); ++i) font.pixels[i] = i % 5 == 0 ? 0 : static_cast<std::uint16_t>(0x8410 + i);
  const auto block = assets::WriteContainer(font);
  const assets::SkinRecord classic = assets::ClassicSkin();
  for (int pair = 1; pair <= 6; ++pair) {
    const std::uint16_t a = classic.bright_colour(pair), b = classic.dark_colour(pair);
    const assets::Container out = assets::ReadContainer(assets::RecolourFont(block, a, b), "font");
    EXPECT_EQ(out.header.frame_count, 224);
    for (std::size_t f = 0; f < 224; ++f)
      for (std::size_t y = 0; y < 2; ++y)
        for (std::size_t x = 0; x < 3; ++x) {
          const std::uint16_t p = font.at(f, x, y);
          // Frame 0 is code 32, so frame 28 is code 60, the less-than sign, which must come
          // through unchanged.
          const std::uint16_t expected = f == 28 ? p : assets::RecolourPixel(p, a, b);
          ASSERT_EQ(out.at(f, x, y), expected) << "pair " << pair << " frame " << f;
          // Checks transparency against the source itself, so it would still catch a mistake that
          // RecolourPixel and RecolourFont share.
          if (p == 0) {
            ASSERT_EQ(out.at(f, x, y), 0);
          }
        }
  }
}

}  // namespace
