// The bitmap reader: the layouts it takes (24-bit rows with their padding, bottom-up and top-down,
// 32-bit with and without alpha, the larger headers), every damaged field refused with the file
// named, and the data set's own pictures and icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/files/byte_order.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "platform/host/bitmap_resource.h"

namespace {

using dxsystem::host::Bitmap;
using dxsystem::host::decode_bitmap;

// The defaults describe a plain file: 3 x 2 pixels, 24 bits, a 40-byte header, no compression,
// rows bottom-up. The test tables fill the fields by position, so their order matters, and
// make_bitmap({}) gives the undamaged file that the refusal cases start from.
struct Layout {
  std::int32_t width = 3, height = 2;
  std::uint16_t bits = 24;
  std::uint32_t header = 40;
  std::uint32_t compression = 0;
  bool top_down = false;
  std::uint32_t alpha_mask = 0;
};

// The pixel at (x, y) of the test pictures, top row first: distinct colours, alpha from x.
std::uint32_t pixel(std::int32_t x, std::int32_t y) {
  // Each colour byte depends on the position, so a swapped channel, row or column shows up.
  // pixel(2, 1) has alpha 64 + 100 = 164, red 12, green 21 and blue 33, which is 0xA40C1521. Alpha
  // fits its byte up to x = 3; at x = 4 the sum is 264 and its top bit is shifted out, so pictures
  // that check alpha must stay at most 4 wide.
  return static_cast<std::uint32_t>(0x40 + x * 50) << 24 | static_cast<std::uint32_t>(10 + x) << 16 |
         static_cast<std::uint32_t>(20 + y) << 8 | static_cast<std::uint32_t>(30 + x + y);
}

std::vector<std::uint8_t> make_bitmap(const Layout& l) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 3 bytes are 9, and (9 + 3) & ~3 gives
  // 12.
  const std::size_t bpp = l.bits / 8u, stride = (static_cast<std::size_t>(l.width) * bpp + 3) & ~std::size_t{3};
  // With the 40-byte header the three colour masks follow it as 12 extra bytes and push the pixels
  // back. The larger headers contain the masks, so nothing is added for them.
  const bool masks_after = l.compression == 3 && l.header == 40;
  const std::size_t offset = 14 + l.header + (masks_after ? 12 : 0);
  // The vector starts zeroed, so row padding and header fields that are not set below read as 0.
  std::vector<std::uint8_t> b(offset + stride * static_cast<std::size_t>(l.height));
  b[0] = 'B';
  b[1] = 'M';
  assets::put_u32(b, 2, static_cast<std::uint32_t>(b.size()));
  assets::put_u32(b, 10, static_cast<std::uint32_t>(offset));
  assets::put_u32(b, 14, l.header);
  assets::put_u32(b, 18, static_cast<std::uint32_t>(l.width));
  // A negative height marks top-down rows; it is stored as its two's complement bits.
  assets::put_u32(b, 22, static_cast<std::uint32_t>(l.top_down ? -l.height : l.height));
  assets::put_u16(b, 26, 1);
  assets::put_u16(b, 28, l.bits);
  assets::put_u32(b, 30, l.compression);
  if (l.compression == 3) {
    // Offset 54 is 14 + 40, so the masks lie at the same place whether they follow the short
    // header or belong to a larger one.
    assets::put_u32(b, 54, 0x00FF0000);
    assets::put_u32(b, 58, 0x0000FF00);
    assets::put_u32(b, 62, 0x000000FF);
    // The alpha mask field exists only in headers of 56 bytes or more. After a 40-byte header with
    // masks, offset 66 is already the first pixel.
    if (l.header >= 56) assets::put_u32(b, 66, l.alpha_mask);
  }
  for (std::int32_t y = 0; y < l.height; ++y) {
    // Bottom-up files store the last picture row first: with height 2, y = 0 goes to file row 1.
    const std::int32_t file_row = l.top_down ? y : l.height - 1 - y;
    for (std::int32_t x = 0; x < l.width; ++x) {
      const std::uint32_t p = pixel(x, y);
      const std::size_t at = offset + static_cast<std::size_t>(file_row) * stride + static_cast<std::size_t>(x) * bpp;
      // Low byte first puts the bytes in the order blue, green, red, alpha. With 24 bits the loop
      // ends after three and the alpha is dropped.
      for (std::size_t i = 0; i < bpp; ++i) b[at + i] = static_cast<std::uint8_t>(p >> (8 * i));
    }
  }
  return b;
}

TEST(BitmapReader, ReadsEachLayoutItTakes) {
  struct Case {
    const char* name;
    Layout layout;
    bool alpha;
  };
  const Case cases[] = {
      {"24-bit, padded rows, bottom-up", {3, 2, 24, 40, 0, false, 0}, false},
      {"24-bit, top-down", {5, 3, 24, 40, 0, true, 0}, false},
      {"24-bit, V5 header", {1, 4, 24, 124, 0, false, 0}, false},
      {"32-bit, no masks", {2, 2, 32, 40, 0, false, 0}, false},
      {"32-bit, masks after the header", {2, 3, 32, 40, 3, false, 0}, false},
      {"32-bit, V4 header with alpha", {4, 2, 32, 108, 3, false, 0xFF000000}, true},
      {"32-bit, V4 header without alpha", {4, 2, 32, 108, 3, true, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap b = decode_bitmap(make_bitmap(c.layout), "x.bmp");
    // The size checks are fatal because the loops below run over the decoded size, and a wrong one
    // would make the pixel comparison meaningless.
    ASSERT_EQ(b.width, c.layout.width);
    ASSERT_EQ(b.height, c.layout.height);
    for (std::int32_t y = 0; y < b.height; ++y)
      for (std::int32_t x = 0; x < b.width; ++x) {
        // Without an alpha mask the result must be opaque, even in 32-bit files, where make_bitmap
        // still stores 64, 114 and so on in the fourth byte. Those values must not come through as
        // alpha.
        const std::uint32_t want = (pixel(x, y) & 0xFFFFFF) | (c.alpha ? pixel(x, y) & 0xFF000000u : 0xFF000000u);
        EXPECT_EQ(b.at(x, y), want) << x << "," << y;
      }
  }
}

TEST(BitmapReader, RefusesWhatItCannotReadNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // Each entry damages the default file of 54 header bytes and 2 rows of 12, 78 bytes in all. So
  // one byte less cuts the pixels short, a pixel offset of 79 lies beyond the end, and a width of
  // 4096 would need 12288 bytes a row.
  const Case cases[] = {
      {"too short", [](auto& b) { b.resize(40); }},
      {"no signature", [](auto& b) { b[1] = 'A'; }},
      {"unknown header", [](auto& b) { assets::put_u32(b, 14, 64); }},
      {"zero width", [](auto& b) { assets::put_u32(b, 18, 0); }},
      {"negative width", [](auto& b) { assets::put_u32(b, 18, 0xFFFFFFFF); }},
      {"zero height", [](auto& b) { assets::put_u32(b, 22, 0); }},
      {"huge height", [](auto& b) { assets::put_u32(b, 22, 0x7FFFFFFF); }},
      {"huge top-down height", [](auto& b) { assets::put_u32(b, 22, 0x80000000); }},
      {"two planes", [](auto& b) { assets::put_u16(b, 26, 2); }},
      {"16 bits", [](auto& b) { assets::put_u16(b, 28, 16); }},
      {"run-length compressed", [](auto& b) { assets::put_u32(b, 30, 1); }},
      {"pixels cut short", [](auto& b) { b.pop_back(); }},
      {"pixels beyond the end", [](auto& b) { assets::put_u32(b, 10, static_cast<std::uint32_t>(b.size()) + 1); }},
      {"pixels inside the header", [](auto& b) { assets::put_u32(b, 10, 20); }},
      {"wider than the file", [](auto& b) { assets::put_u32(b, 18, 4096); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh file for each case keeps one damage from hiding the next.
    std::vector<std::uint8_t> b = make_bitmap({});
    c.damage(b);
    try {
      decode_bitmap(b, "res\\bad.bmp");
      // Reached only when the damaged file was accepted. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const assets::CorruptDataError& e) {
      EXPECT_EQ(e.file, "res\\bad.bmp");
    }
  }
  std::vector<std::uint8_t> masks = make_bitmap({2, 2, 32, 108, 3, false, 0xFF000000});
  // The 32-bit layout with this header is accepted above, so the changed red mask alone must cause
  // the refusal.
  assets::put_u32(masks, 54, 0x0000F800);
  EXPECT_THROW(decode_bitmap(masks, "m.bmp"), assets::CorruptDataError);
  // Here the alpha mask covers the same bits as the blue one.
  std::vector<std::uint8_t> alpha = make_bitmap({2, 2, 32, 108, 3, false, 0x000000FF});
  EXPECT_THROW(decode_bitmap(alpha, "a.bmp"), assets::CorruptDataError);
}

TEST(BitmapReader, ReadsTheDataSetsPicturesAndIcons) {
  assets::set_game_folder(TUMBLIX_GAME_DIR);
  struct Case {
    const char* name;
    std::int32_t width, height;
    bool transparent_corner;
  };
  for (const Case& c : {Case{"MAIN", 500, 400, false}, Case{"MAIN_R", 277, 264, false}, Case{"COMMUN_R", 277, 264, false},
                        Case{"tsc", 32, 32, true}, Case{"TUMBLIX", 32, 32, true}}) {
    const Bitmap b = dxsystem::host::load_bitmap_resource(c.name);
    EXPECT_EQ(b.width, c.width) << c.name;
    EXPECT_EQ(b.height, c.height) << c.name;
    // The shift leaves the alpha byte: 0 in the corner of the icons, 255 in the pictures.
    EXPECT_EQ(b.at(0, 0) >> 24, c.transparent_corner ? 0u : 255u) << c.name;
  }
  // A name that is not there is an IoError, unlike damaged content, which is a CorruptDataError.
  EXPECT_THROW(dxsystem::host::load_bitmap_resource("NOSUCH"), assets::IoError);
}

}  // namespace
