// The glyph width table of the game font: the width in pixels of every character code 32 to 255
// of the font containers. Text drawing, text measuring and the help-page layout read it, and the
// data builder rasterises the font to exactly these widths, so this is the one copy of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace assets {

inline constexpr unsigned FIRST_GLYPH_CODE = 32;
inline constexpr unsigned GLYPH_COUNT = 224;  // codes 32 .. 255, frame c - 32 of a font image

// The number of the only glyph width table; a font image's width table number (set when the
// font image is loaded) is this.
inline constexpr std::uint16_t GLYPH_WIDTH_TABLE_1 = 1;

namespace detail {
constexpr std::array<std::uint8_t, GLYPH_COUNT> make_glyph_widths() {
  constexpr std::uint8_t first96[96] = {
      // 32-47: space ! " # $ % & ' ( ) * + , - . /
      7, 7, 10, 1, 14, 22, 19, 4, 8, 7, 10, 12, 6, 8, 6, 9,
      // 48-63: 0-9 : ; < = > ?   ("=" and ">" are thin spacers)
      15, 15, 14, 12, 16, 13, 14, 13, 15, 15, 7, 7, 7, 1, 1, 10,
      // 64-79: @ A-O
      25, 18, 15, 14, 16, 13, 13, 17, 16, 7, 7, 16, 13, 23, 16, 17,
      // 80-95: P-Z [ \ ] ^ _
      16, 16, 17, 15, 15, 16, 17, 23, 17, 18, 14, 7, 7, 7, 13, 10,
      // 96-111: ` a-o
      7, 14, 14, 10, 14, 13, 10, 14, 14, 6, 6, 15, 6, 21, 13, 14,
      // 112-127: p-z { | } ~ 127
      14, 14, 10, 12, 9, 14, 14, 23, 14, 15, 12, 8, 1, 9, 13, 1};
  std::array<std::uint8_t, GLYPH_COUNT> w{};
  for (unsigned i = 0; i < 96; ++i) w[i] = first96[i];
  for (unsigned i = 96; i < GLYPH_COUNT; ++i) w[i] = 1;
  // The few upper-half characters the font draws (accented letters, quotes, dashes).
  constexpr unsigned wide[][2] = {{130, 13}, {132, 14}, {135, 11}, {138, 13}, {142, 18}, {149, 14},
                                  {151, 14}, {153, 16}, {154, 16}, {161, 6},  {225, 16}};
  for (const auto& [code, width] : wide) w[code - FIRST_GLYPH_CODE] = static_cast<std::uint8_t>(width);
  return w;
}
}  // namespace detail

// Widths of table 1, indexed by character code − 32.
inline constexpr std::array<std::uint8_t, GLYPH_COUNT> GLYPH_WIDTHS = detail::make_glyph_widths();

// The width of character `c` in width table `table`. Table 1 is the only table and every font
// image uses it, so every table number reads it: a number 0 (an image that is not a font, or one
// not loaded yet) would otherwise measure nothing. Codes below 32 have no glyph and width 0.
constexpr unsigned GlyphWidth(std::uint16_t table, std::uint8_t c) {
  (void)table;
  return c < FIRST_GLYPH_CODE ? 0u : GLYPH_WIDTHS[c - FIRST_GLYPH_CODE];
}

// True for a code that has a glyph (frame c − 32 of a font image).
constexpr bool HasGlyph(std::uint8_t c) { return c >= FIRST_GLYPH_CODE; }

// The measure every centring and right-alignment uses: the sum over the characters of the width
// plus 1, one pixel per character less than `DrawText` advances. Codes without a glyph take no
// room (they are not drawn either).
constexpr unsigned TextWidth(std::string_view text, std::uint16_t table) {
  unsigned w = 0;
  for (const char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (HasGlyph(c)) w += GlyphWidth(table, c) + 1;
  }
  return w;
}

}  // namespace assets
