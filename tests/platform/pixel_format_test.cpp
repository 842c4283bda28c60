// Screen formats: the conversion of RGB565 image pixels into each screen format, and the sheet
// layout of image frames.
#include <gtest/gtest.h>

#include "platform/display/image_table.h"
#include "platform/display/pixel_shifts.h"

namespace {

using dxsystem::compute_pixel_shifts;
using dxsystem::convert_pixel;
namespace host = dxsystem::host;

// Checks how the masks of a screen format become shifts, how those shifts turn RGB565 pixels into
// screen values, and how frames are arranged in a sheet. The shifts are computed once from a
// format and then applied to each pixel, so the conversion tests exercise both steps together,
// while a separate test pins the shifts themselves. The layout tests pair chosen grids with a
// property checked for 1 to 2000 frames.
TEST(PixelConversion, FiveSixFiveScreenKeepsEveryValue) {
  const auto shifts = compute_pixel_shifts(host::FORMAT_565);
  // The counter is wider than a pixel on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
  // loop would not end.
  for (std::uint32_t p = 0; p < 0x10000; ++p)
    ASSERT_EQ(convert_pixel(static_cast<std::uint16_t>(p), shifts), p) << p;
}

struct ConversionCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  host::PixelFormat format;
  std::uint16_t source;
  std::uint32_t expected;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheScreenValue) {
  const auto& c = GetParam();
  EXPECT_EQ(convert_pixel(c.source, compute_pixel_shifts(c.format)), c.expected);
}

// Fields that grow are filled with zero bits below, so 0x0821, with 1 in each field, becomes 8, 4
// and 8. Fields that shrink lose their low bits: 0x0020 is green 1 of six bits and vanishes in a
// five-bit field.
INSTANTIATE_TEST_SUITE_P(
    Formats, Conversion,
    ::testing::Values(
        ConversionCase{"green555", host::FORMAT_555, 0x07E0, 0x03E0},
        ConversionCase{"green_low_bit_dropped555", host::FORMAT_555, 0x0020, 0x0000},
        ConversionCase{"red555", host::FORMAT_555, 0xF800, 0x7C00},
        ConversionCase{"blue555", host::FORMAT_555, 0x001F, 0x001F},
        ConversionCase{"white555", host::FORMAT_555, 0xFFFF, 0x7FFF},
        ConversionCase{"white32", host::FORMAT_888_32, 0xFFFF, 0x00F8FCF8},
        ConversionCase{"white24", host::FORMAT_888_24, 0xFFFF, 0xF8FCF8},
        ConversionCase{"red32", host::FORMAT_888_32, 0xF800, 0xF80000},
        ConversionCase{"green32", host::FORMAT_888_32, 0x07E0, 0x00FC00},
        ConversionCase{"blue32", host::FORMAT_888_32, 0x001F, 0x0000F8},
        ConversionCase{"lowest_bits32", host::FORMAT_888_32, 0x0821, 0x080408},
        // A 4-4-4 screen keeps the top bits of each field.
        ConversionCase{"white444", host::PixelFormat{16, 0x0F00, 0x00F0, 0x000F}, 0xFFFF, 0x0FFF},
        ConversionCase{"mid444", host::PixelFormat{16, 0x0F00, 0x00F0, 0x000F}, 0x8410, 0x0888},
        // A screen without colour masks (a palette) turns everything into 0.
        ConversionCase{"palette", host::PixelFormat{8, 0, 0, 0}, 0xFFFF, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelShifts, DescribeEachMask) {
  const auto s = compute_pixel_shifts(host::FORMAT_888_32);
  EXPECT_EQ(s.red.shift, 16u);
  EXPECT_EQ(s.red.bits, 8u);
  EXPECT_EQ(s.red.max, 0xFFu);
  // The destination shift lines up the top of the source field with the top of the mask: 16 + 8 -
  // 5 = 19 for five-bit red, and 8 + 8 - 6 = 10 for six-bit green.
  EXPECT_EQ(s.red.dst_shift, 19u);
  EXPECT_EQ(s.green.dst_shift, 10u);
  EXPECT_EQ(s.blue.dst_shift, 3u);
  const auto f = compute_pixel_shifts(host::FORMAT_555);
  // Green starts at bit 5 in the source and has one bit too many for this format, so the shift of
  // 6 drops its lowest bit.
  EXPECT_EQ(f.green.src_shift, 6u);
  EXPECT_EQ(f.green.dst_shift, 5u);
  EXPECT_EQ(f.red.dst_shift, 10u);
}

struct LayoutCase {
  std::uint32_t frames;
  std::uint16_t columns;
  std::uint16_t rows;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, IsTheNearSquareGrid) {
  const auto l = dxsystem::sheet_layout(GetParam().frames);
  EXPECT_EQ(l.columns, GetParam().columns);
  EXPECT_EQ(l.rows, GetParam().rows);
}

// Ten frames fill 2 by 5 exactly, where three columns would need four rows and leave two cells
// empty. Seven frames leave one cell of 2 by 4 empty.
INSTANTIATE_TEST_SUITE_P(Frames, Layout,
                         ::testing::Values(LayoutCase{1, 1, 1}, LayoutCase{2, 1, 2}, LayoutCase{3, 1, 3},
                                           LayoutCase{4, 2, 2}, LayoutCase{5, 2, 3}, LayoutCase{6, 2, 3},
                                           LayoutCase{7, 2, 4}, LayoutCase{10, 2, 5},
                                           LayoutCase{224, 14, 16}, LayoutCase{225, 15, 15}));

// The two bounds together fix the row count for a given column count. For 7 frames in 2 columns, 4
// rows give 8 cells, which is enough, and 3 rows would give 6, which is not.
TEST(Layout, AlwaysHoldsEveryFrameWithoutAWholeSpareRow) {
  for (std::uint32_t n = 1; n <= 2000; ++n) {
    const auto l = dxsystem::sheet_layout(n);
    ASSERT_GE(std::uint32_t{l.columns} * l.rows, n) << n;
    ASSERT_LT(std::uint32_t{l.columns} * (l.rows - 1u), n) << n;
  }
}

}  // namespace
