// Builders of the sample records (see samples.h).
#include "tests/support/samples.h"

#include <algorithm>
#include <string>

#include "assets/files/byte_order.h"

namespace samples {
namespace {

using assets::put_u16;
using assets::put_u32;
// Builds sample records and pictures as byte vectors, writing each field at a fixed offset. The
// random parts come from generators with fixed seeds, so the bytes repeat on every run as long as
// the order of the draws is kept; an added or skipped draw shifts the values after it. Strings go
// through put_string, which writes a length byte and then max padded bytes, so a field takes max +
// 1 bytes and the text must fit max. The small pictures share one writer and differ in their pixel
// function.
void put_string(std::vector<std::uint8_t>& b, std::size_t at, const std::string& s, std::size_t max, char pad) {
  b[at] = static_cast<std::uint8_t>(s.size());
  for (std::size_t i = 0; i < max; ++i) b[at + 1 + i] = static_cast<std::uint8_t>(i < s.size() ? s[i] : pad);
}

}  // namespace

std::vector<std::uint8_t> configuration_record() {
  std::vector<std::uint8_t> r(CONFIG_RECORD_SIZE, 0);
  r[0] = 1;             // windowed
  put_u16(r, 2, 1);       // first-player prompt shown
  put_u16(r, 8, 85);      // effects volume
  put_u16(r, 10, 70);     // music volume
  put_u16(r, 12, 3);      // three players
  const char* names[] = {"ANNA", "BERT 2", "CLAUDIA"};
  const std::uint16_t reached[3][10] = {{41, 1, 12, 1, 1, 1, 1, 1, 1, 1},
                                        {17, 6, 1, 1, 1, 1, 1, 1, 1, 1},
                                        {9, 1, 3, 1, 1, 1, 1, 1, 1, 1}};
  Rng rng(20261220);
  for (int p = 0; p < 8; ++p) {
    for (int b = 0; b < 10; ++b) {
      // Eight rows of ten entries, 832 bytes each: p = 1, b = 2 starts at 14 + 12 * 832 = 9998,
      // and the last entry ends exactly at the record's 66574 bytes.
      const std::size_t e = 14 + static_cast<std::size_t>(p * 10 + b) * 832;
      put_string(r, e, p < 3 ? names[p] : "", 24, ' ');
      if (p == 7) {  // the blank row: glyph range of the table's "return" line
        put_u16(r, e + 828, 412);
        put_u16(r, e + 830, 418);
        continue;
      }
      put_u16(r, e + 26, p < 3 ? reached[p][b] : 1);
      // One score fewer than the number in the table: 41 gives 40 scores, each a multiple of 50
      // from 1000 to 45950.
      if (p < 3)
        for (int l = 1; l < reached[p][b]; ++l)
          put_u32(r, e + 28 + static_cast<std::size_t>(l - 1) * 4, 50u * (20 + rng.below(900)));
      if (p < 3) {
        put_u16(r, e + 828, static_cast<std::uint16_t>(40 + p * 30));
        put_u16(r, e + 830, static_cast<std::uint16_t>(62 + p * 30));
      }
    }
  }
  return r;
}

std::vector<std::uint8_t> level_pack() {
  std::vector<std::uint8_t> r(PACK_RECORD_SIZE, 12);
  put_u32(r, 0, 1);
  put_string(r, 4, "Standart boards", 21, 0);
  const int count = 60;
  put_u16(r, 26, count);
  Rng rng(7);
  auto cell = [&](int x, int y, int l) -> std::uint8_t& {
    // x varies slowest and the level fastest, all counted from 1: cell(3, 4, 1) is byte 28 + 4800
    // + 600 = 5428, and cell(10, 12, 200) is byte 24027, just before the names.
    return r[28 + static_cast<std::size_t>((x - 1) * 2400 + (y - 1) * 200 + (l - 1))];
  };
  for (int l = 1; l <= 200; ++l) {
    for (int x = 1; x <= 10; ++x)
      for (int y = 1; y <= 12; ++y) {
        const bool ring = x == 1 || x == 10 || y == 1 || y == 12;
        std::uint8_t code = 12;
        if (l <= count) {
          // Inside the ring, rows 8 to 11 fill more often towards the bottom: row 8 needs a draw
          // of 4, row 11 any draw but 0.
          if (ring) code = 0;
          else if (y >= 12 - static_cast<int>(rng.below(5))) code = static_cast<std::uint8_t>(2 + rng.below(4));
          else if (rng.below(9) == 0) code = 0;
        }
        cell(x, y, l) = code;
      }
    if (l <= count) {
      // Written after the fill so that they replace its codes; level 7 puts them at (5, 4) and (8,
      // 6).
      cell(3 + l % 5, 4, l) = 10;
      cell(8, 3 + l % 4, l) = 11;
    }
  }
  for (int l = 1; l <= 200; ++l)
    put_string(r, 24028 + static_cast<std::size_t>(l - 1) * 17, l <= count ? "TUMBLIX TEAM" : "", 16, 0);
  return r;
}

std::vector<std::uint8_t> background_container() {
  const int w = 800, h = 600;
  std::vector<std::uint8_t> r(6 + static_cast<std::size_t>(w * h * 2));
  put_u16(r, 0, w);
  put_u16(r, 2, h);
  put_u16(r, 4, 1);
  Rng rng(99);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A vertical gradient, a floor of 40 x 40 tiles with bevelled edges, and a little grain.
      int red = 4 + y * 10 / h, green = 8 + y * 24 / h, blue = 12 + y * 14 / h;
      const int tx = x % 40, ty = y % 40;
      if (tx == 0 || ty == 0) red += 3, green += 6, blue += 3;
      if (tx == 39 || ty == 39) red -= 2, green -= 4, blue -= 2;
      if (rng.below(8) == 0) green += 1;
      // The sums stay within 2 to 16 for red, 4 to 38 for green and 10 to 28 for blue, so the
      // masks cut nothing off.
      const std::uint16_t px = static_cast<std::uint16_t>(((red & 31) << 11) | ((green & 63) << 5) | (blue & 31));
      put_u16(r, 6 + static_cast<std::size_t>(y * w + x) * 2, px);
    }
  return r;
}

namespace {

std::vector<std::uint8_t> picture(int w, int h, std::uint16_t (*pixel)(int x, int y)) {
  std::vector<std::uint8_t> r(6 + static_cast<std::size_t>(w * h * 2));
  put_u16(r, 0, static_cast<std::uint16_t>(w));
  put_u16(r, 2, static_cast<std::uint16_t>(h));
  put_u16(r, 4, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put_u16(r, 6 + static_cast<std::size_t>(y * w + x) * 2, pixel(x, y));
  return r;
}

}  // namespace

std::vector<std::uint8_t> block_container() {
  return picture(40, 40, [](int x, int y) {
    const int dx = std::min(x, 39 - x), dy = std::min(y, 39 - y);
    // Cuts six pixels off each corner, three of them in the outermost row; the shades below never
    // give 0, which is kept for transparent pixels.
    if (dx + dy < 3) return std::uint16_t{0};
    const int shade = std::min(dx, dy) < 3 ? 31 : 20 + (x + y) % 8;
    return static_cast<std::uint16_t>((shade << 11) | ((shade * 2) << 5) | (shade / 2));
  });
}

std::vector<std::uint8_t> floor_container() {
  return picture(40, 40, [](int x, int y) {
    // Each step of 0x0841 adds 1 to red, 2 to green and 1 to blue: at (4, 8) the factor is 1 ^ 2 =
    // 3, giving 0x39C7.
    return static_cast<std::uint16_t>(0x2104 + (((x / 4) ^ (y / 4)) & 3) * 0x0841);
  });
}

std::vector<std::uint8_t> cursor_container() {
  return picture(56, 56, [](int x, int y) {
    const bool edge = x < 4 || y < 4 || x >= 52 || y >= 52;
    return edge ? static_cast<std::uint16_t>(0xFFE0 ^ ((x ^ y) & 7)) : std::uint16_t{0};
  });
}

}  // namespace samples
