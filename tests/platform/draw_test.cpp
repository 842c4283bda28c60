// Drawing on the back buffer: the colour-keyed copy and the 75 % blend on every screen format,
// their edges (transparent pixels, frames at and beyond the border, widths that are not a
// multiple of the SIMD group), and the plain and SIMD row loops against each other.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/blit_kernels.h"
#include "tests/platform/display_fixture.h"
#include "tests/support/samples.h"

namespace {

using namespace dxsystem;
using display_testing::make_block;
using display_testing::pixel_at;
using display_testing::set_pixel;

// The blend as the screen defines it, one channel at a time, written out independently of the
// drawing code: (3 s + d) div 4 on 16- and 24-bit screens, 3 (s div 4) + d div 4 on 32-bit ones.
std::uint32_t expected_blend(const host::PixelFormat& f, std::uint32_t s, std::uint32_t d) {
  if (s == 0) return d;
  std::uint32_t out = 0;
  for (std::uint32_t mask : {f.mask_r, f.mask_g, f.mask_b}) {
    std::uint32_t low = mask & (~mask + 1);  // lowest bit of the field
    std::uint32_t sc = (s & mask) / low, dc = (d & mask) / low;
    std::uint32_t c = f.bits_pp == 32 ? 3 * (sc / 4) + dc / 4 : (3 * sc + dc) / 4;
    out |= c * low;
  }
  return out;
}

struct Format {
  const char* name;
  std::uint32_t depth;
  host::PixelFormat format;
};
const Format FORMATS[] = {{"555", 15, host::FORMAT_555},
                          {"565", 16, host::FORMAT_565},
                          {"888_24", 24, host::FORMAT_888_24},
                          {"888_32", 32, host::FORMAT_888_32}};

struct BlendCase {
  host::PixelFormat format;
  std::uint32_t source, destination, expected;
};

TEST(BlendValues, AreExactIntegersOnEveryFormat) {
  const BlendCase cases[] = {
      {host::FORMAT_565, 0xFFFF, 0x0000, 0xBDF7},  // white over black: red 23, green 47, blue 23
      {host::FORMAT_565, 0x0000, 0x1234, 0x1234},  // a 0 source leaves the destination
      {host::FORMAT_565, 0x0001, 0x001F, 0x0008},  // (3 + 31) div 4
      {host::FORMAT_565, 0xF800, 0xF800, 0xF800},
      {host::FORMAT_555, 0x7FFF, 0x0000, 0x5EF7},
      {host::FORMAT_555, 0x8000, 0x7FFF, 0x1CE7},  // only the unused bit set: not transparent
      {host::FORMAT_888_24, 0xF8FCF8, 0x000000, 0xBABDBA},
      {host::FORMAT_888_24, 0x030303, 0x010101, 0x020202},
      {host::FORMAT_888_32, 0x030303, 0x010101, 0x000000},  // the low two bits drop first
      {host::FORMAT_888_32, 0xFFFFFFFF, 0xFF000000, 0x00BDBDBD},
      {host::FORMAT_888_32, 0x00F8FCF8, 0x00FFFFFF, 0x00F9FCF9},
  };
  for (const auto& kernels : {plain_kernels(), simd_kernels()}) {
    for (const auto& c : cases) {
      ASSERT_EQ(expected_blend(c.format, c.source, c.destination), c.expected);
      const BlendFormat bf = blend_format_of(c.format);
      const std::uint32_t bytes = c.format.bytes_pp();
      // Nine pixels so the SIMD loops run one group and a remainder.
      std::vector<std::uint8_t> src(9 * bytes), dst(9 * bytes);
      for (int i = 0; i < 9; ++i)
        for (std::uint32_t b = 0; b < bytes; ++b) {
          src[i * bytes + b] = static_cast<std::uint8_t>(c.source >> (8 * b));
          dst[i * bytes + b] = static_cast<std::uint8_t>(c.destination >> (8 * b));
        }
      auto loop = bytes == 2 ? kernels.blend16 : bytes == 3 ? kernels.blend24 : kernels.blend32;
      loop(dst.data(), src.data(), 9, bf);
      for (int i = 0; i < 9; ++i) {
        std::uint32_t v = 0;
        for (std::uint32_t b = 0; b < bytes; ++b) v |= std::uint32_t{dst[i * bytes + b]} << (8 * b);
        EXPECT_EQ(v, c.expected) << std::hex << c.source << " over " << c.destination << " pixel " << i;
      }
    }
  }
}

// A frame of mixed content: transparent pixels, random colours, white.
std::uint16_t mixed_pixel(std::uint32_t f, std::uint32_t x, std::uint32_t y) {
  std::uint32_t v = (f * 7919u + x * 104729u + y * 1299709u) ^ (x * y * 31u);
  v = (v ^ (v >> 7)) * 2654435761u;
  if (((v >> 3) % 5) == 0) return 0;
  if (((v >> 5) % 11) == 0) return 0xFFFF;
  return static_cast<std::uint16_t>(v >> 16);
}

void fill_back_buffer_randomly(std::uint64_t seed) {
  samples::Rng rng(seed);
  for (std::int32_t y = 0; y < back_buffer->height; ++y)
    for (std::int32_t x = 0; x < back_buffer->width; ++x) {
      std::uint32_t v = rng.next();
      if (back_buffer->format.bits_pp == 16) v &= 0xFFFF;
      else if (back_buffer->format.bits_pp == 24) v &= 0xFFFFFF;
      else v &= 0xFFFFFF;
      set_pixel(*back_buffer, x, y, v);
    }
}

// Where two surfaces of one size differ first ("" when their bytes, padding included, are equal).
std::string first_difference(const host::Surface& got, const host::Surface& want) {
  if (got.pixels == want.pixels) return "";
  for (std::int32_t y = 0; y < got.height; ++y)
    for (std::int32_t x = 0; x < got.width; ++x)
      if (pixel_at(got, x, y) != pixel_at(want, x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(pixel_at(got, x, y)) +
               " instead of " + std::to_string(pixel_at(want, x, y));
  return "padding bytes changed";
}

struct Placement {
  std::uint16_t w, h;
  std::int32_t x, y;
};

class OnEveryFormat : public ::testing::TestWithParam<Format> {
 protected:
  void SetUp() override { display_testing::start_screen(GetParam().depth); }
  void TearDown() override { display_testing::stop_screen(); }
};

INSTANTIATE_TEST_SUITE_P(Screens, OnEveryFormat, ::testing::ValuesIn(FORMATS),
                         [](const auto& info) { return std::string(info.param.name); });

// Every pixel of the frame that lies on the back buffer is blended, every other pixel of the back
// buffer keeps its value, for both row loops; the recorded rectangle is the part drawn.
TEST_P(OnEveryFormat, BlendDrawsEveryPixelInsideAndNothingOutside) {
  const Placement placements[] = {
      {1, 1, 10, 10},    {2, 3, 11, 5},     {3, 2, 0, 0},      {5, 4, 400, 300}, {7, 3, 33, 17},
      {9, 2, 100, 50},   {40, 40, 120, 80}, {56, 56, 200, 77}, {13, 5, 795, 100},  // right edge
      {13, 5, -6, 100},  {9, 9, 300, -4},   {9, 9, 300, 596},  {20, 20, -30, 10},  // gone
      {20, 20, 790, 592},
  };
  for (bool simd : {false, true}) {
    use_simd_kernels(simd);
    std::uint64_t seed = 1;
    for (const auto& p : placements) {
      free_all_images();
      const auto block = make_block(p.w, p.h, 3, mixed_pixel);
      const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 1);
      ASSERT_NE(slot, 0u);
      fill_back_buffer_randomly(seed++);
      const host::Surface before = *back_buffer;
      free_dirty_list();
      put_frame_blend(slot, 2, p.x, p.y);
      const ImageSlot* s = image_slot(slot);
      const std::int32_t sx = (2 % s->columns) * p.w, sy = (2 / s->columns) * p.h;
      host::Surface want = before;
      for (std::int32_t y = std::max(p.y, 0); y < std::min(p.y + p.h, 600); ++y)
        for (std::int32_t x = std::max(p.x, 0); x < std::min(p.x + p.w, 800); ++x)
          set_pixel(want, x, y,
                    expected_blend(screen_format, pixel_at(*s->sheet, sx + x - p.x, sy + y - p.y), pixel_at(before, x, y)));
      ASSERT_EQ(first_difference(*back_buffer, want), "")
          << "frame " << p.w << "x" << p.h << " at " << p.x << "," << p.y << (simd ? " simd" : " plain");
      Rect cut{std::max(p.x, 0), std::max(p.y, 0), std::min(p.x + p.w, 800), std::min(p.y + p.h, 600)};
      if (cut.empty()) {
        EXPECT_EQ(dirty_count(), 0u);
      } else {
        ASSERT_EQ(dirty_count(), 1u);
        EXPECT_EQ(dirty_rects()[0], cut);
      }
    }
  }
}

TEST_P(OnEveryFormat, KeyedCopyLeavesTransparentPixelsAndRefusesFramesOverTheBorder) {
  const auto block = make_block(6, 5, 2, mixed_pixel);
  const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 1);
  ASSERT_NE(slot, 0u);
  const ImageSlot* s = image_slot(slot);
  struct Case {
    std::int32_t x, y;
    bool drawn;
  };
  const Case cases[] = {{0, 0, true},    {794, 595, true}, {795, 0, false}, {0, 596, false},
                        {-1, 10, false}, {10, -1, false},  {2000, 10, false}, {-5000, -5000, false}};
  for (bool simd : {false, true}) {
    use_simd_kernels(simd);
    for (const auto& c : cases) {
      fill_back_buffer_randomly(77);
      const host::Surface before = *back_buffer;
      free_dirty_list();
      put_frame_keyed(slot, 1, c.x, c.y);
      const std::int32_t sx = (1 % s->columns) * 6, sy = (1 / s->columns) * 5;
      host::Surface want = before;
      if (c.drawn)
        for (std::int32_t y = c.y; y < c.y + 5; ++y)
          for (std::int32_t x = c.x; x < c.x + 6; ++x)
            if (std::uint32_t src = pixel_at(*s->sheet, sx + x - c.x, sy + y - c.y); src != 0) set_pixel(want, x, y, src);
      ASSERT_EQ(first_difference(*back_buffer, want), "") << c.x << "," << c.y << (simd ? " simd" : " plain");
      EXPECT_EQ(dirty_count(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
    }
  }
}

// Rows of opaque runs of every length from 1 to 60 pixels between gaps, as glyphs, blocks and the
// background have them: copied run by run, the pixels are those of the pixel-by-pixel rule.
TEST_P(OnEveryFormat, KeyedCopyOfRunsOfEveryLengthFollowsThePixelRule) {
  const auto block = make_block(150, 60, 2, [](std::uint32_t f, std::uint32_t x, std::uint32_t y) -> std::uint16_t {
    const std::uint32_t run = y + 1 + f;
    if ((x / run) % 2 == 1) return 0;
    return static_cast<std::uint16_t>(0x0841 * (1 + (x + y) % 30));
  });
  const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 1);
  const ImageSlot* s = image_slot(slot);
  ASSERT_NE(s, nullptr);
  for (bool simd : {false, true}) {
    use_simd_kernels(simd);
    for (std::uint32_t frame : {0u, 1u}) {
      fill_back_buffer_randomly(5 + frame);
      const host::Surface before = *back_buffer;
      put_frame_keyed(slot, frame, 321, 123);
      const std::int32_t sx = (frame % s->columns) * 150, sy = (frame / s->columns) * 60;
      host::Surface want = before;
      for (std::int32_t y = 0; y < 60; ++y)
        for (std::int32_t x = 0; x < 150; ++x)
          if (std::uint32_t src = pixel_at(*s->sheet, sx + x, sy + y); src != 0) display_testing::set_pixel(want, 321 + x, 123 + y, src);
      ASSERT_EQ(first_difference(*back_buffer, want), "") << "frame " << frame << (simd ? " simd" : " plain");
    }
  }
}

TEST_P(OnEveryFormat, NothingIsDrawnForNoImageAWrongFrameOrWhileDrawingIsDisabled) {
  const auto block = make_block(4, 4, 2, [](std::uint32_t, std::uint32_t, std::uint32_t) -> std::uint16_t {
    return 0xFFFF;
  });
  const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 1);
  clear_back_buffer();
  free_dirty_list();
  const host::Surface before = *back_buffer;
  put_frame_keyed(0, 0, 10, 10);
  put_frame_blend(0, 0, 10, 10);
  put_frame_keyed(slot + 1, 0, 10, 10);  // a free slot
  put_frame_keyed(slot, 2, 10, 10);      // frames are 0 and 1
  put_frame_blend(slot, 2, 10, 10);
  put_frame_keyed(9999, 0, 10, 10);
  drawing_enabled = false;
  put_frame_keyed(slot, 0, 10, 10);
  put_frame_blend(slot, 0, 10, 10);
  EXPECT_EQ(back_buffer->pixels, before.pixels);
  EXPECT_EQ(dirty_count(), 0u);
}

TEST_P(OnEveryFormat, TheSameFrameDrawnTwiceIsRecordedOnce) {
  const auto block = make_block(40, 40, 1, mixed_pixel);
  const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 1);
  free_dirty_list();
  put_frame_keyed(slot, 0, 40, 80);
  put_frame_blend(slot, 0, 120, 80);
  put_frame_keyed(slot, 0, 40, 80);
  put_frame_blend(slot, 0, 120, 80);
  put_frame_keyed(slot, 0, 80, 80);
  ASSERT_EQ(dirty_count(), 3u);
  EXPECT_EQ(dirty_rects()[0], (Rect{40, 80, 80, 120}));
  EXPECT_EQ(dirty_rects()[1], (Rect{120, 80, 160, 120}));
  EXPECT_EQ(dirty_rects()[2], (Rect{80, 80, 120, 120}));
}

// 625 rectangles, each but the first one field apart from it: a look-up that compared only some
// fields would take many of them for equal.
std::vector<Rect> one_field_apart() {
  std::vector<Rect> r{Rect{10, 20, 300, 400}};
  for (std::int32_t i = 1; i <= 156; ++i)
    for (std::int32_t Rect::*field : {&Rect::left, &Rect::top, &Rect::right, &Rect::bottom}) {
      Rect v{10, 20, 300, 400};
      v.*field += i;
      r.push_back(v);
    }
  return r;
}

std::vector<Rect> twice_reversed(std::vector<Rect> r) {
  r.insert(r.end(), r.rbegin(), r.rend());
  return r;
}

// The dirty list's look-up of an equal rectangle, as a table of drawing rounds (the list emptied
// between two) and the list the last round leaves: each rectangle once, in the order of first
// drawing. Rectangles one field apart or with fields swapped stay apart; enough of them to make
// the index grow, and a list emptied after it grew, keep nothing of earlier rounds.
struct DirtyCase {
  const char* name;
  std::vector<std::vector<Rect>> rounds;
  std::vector<Rect> listed;
};

TEST(DirtyList, ListsEachRectangleOnceInTheOrderOfFirstDrawing) {
  const Rect a{0, 0, 40, 40}, b{0, 0, 40, 41}, c{0, 0, 41, 40}, d{0, 1, 40, 40}, e{1, 0, 40, 40};
  const Rect far{INT32_MIN, -40, 0, INT32_MAX}, negative{-40, -40, 0, 0};
  const std::vector<Rect> many = one_field_apart();
  const DirtyCase cases[] = {
      {"OneFieldApart", {{a, b, c, d, e, a, c, e}}, {a, b, c, d, e}},
      {"SwappedFields", {{Rect{10, 20, 30, 40}, Rect{20, 10, 40, 30}, Rect{30, 40, 10, 20}, Rect{10, 20, 30, 40}}},
       {Rect{10, 20, 30, 40}, Rect{20, 10, 40, 30}, Rect{30, 40, 10, 20}}},
      {"NegativeAndExtreme", {{negative, far, negative, far}}, {negative, far}},
      {"EmptiedListRemembersNothing", {{a, b, c}, {c, a, c}}, {c, a}},
      {"GrowsPastItsIndex", {twice_reversed(many)}, many},
      {"EmptiedAfterGrowing", {many, {many[5], many[624], many[5], a}}, {many[5], many[624], a}},
  };
  for (const DirtyCase& t : cases) {
    init_dirty_list();
    for (std::size_t round = 0; round < t.rounds.size(); ++round) {
      if (round > 0) free_dirty_list();
      for (const Rect& r : t.rounds[round]) add_dirty_rect(r);
    }
    EXPECT_EQ(dirty_rects(), t.listed) << t.name;
    EXPECT_EQ(dirty_count(), t.listed.size()) << t.name;
  }
  free_dirty_list();
}

// The SIMD loops against the plain ones on random rows of every length up to 70, at every
// alignment of the first pixel, with keys that occur in the data.
TEST(Kernels, SimdAndPlainLoopsGiveTheSamePixels) {
  samples::Rng rng(2024);
  for (const Format& fmt : FORMATS) {
    const std::uint32_t bytes = fmt.format.bytes_pp();
    const BlendFormat bf = blend_format_of(fmt.format);
    for (int n = 0; n <= 70; ++n)
      for (int offset = 0; offset < 4; ++offset) {
        std::vector<std::uint8_t> src((n + 4) * bytes), dst((n + 4) * bytes);
        for (auto& b : src) b = static_cast<std::uint8_t>(rng.next());
        for (auto& b : dst) b = static_cast<std::uint8_t>(rng.next());
        // Runs of zero and key pixels.
        for (int i = 0; i < n + 4; ++i)
          if (rng.below(3) == 0)
            for (std::uint32_t b = 0; b < bytes; ++b) src[i * bytes + b] = 0;
        std::uint32_t key = 0;
        for (std::uint32_t b = 0; b < bytes; ++b) key |= std::uint32_t{src[offset * bytes + b]} << (8 * b);
        for (int op = 0; op < 2; ++op) {
          std::vector<std::uint8_t> a = dst, b = dst;
          const auto& p = plain_kernels();
          const auto& s = simd_kernels();
          std::uint8_t* ad = a.data() + offset * bytes;
          std::uint8_t* bd = b.data() + offset * bytes;
          const std::uint8_t* sp = src.data() + offset * bytes;
          if (op == 0) {
            (bytes == 2 ? p.keyed16 : bytes == 3 ? p.keyed24 : p.keyed32)(ad, sp, n, key);
            (bytes == 2 ? s.keyed16 : bytes == 3 ? s.keyed24 : s.keyed32)(bd, sp, n, key);
          } else {
            (bytes == 2 ? p.blend16 : bytes == 3 ? p.blend24 : p.blend32)(ad, sp, n, bf);
            (bytes == 2 ? s.blend16 : bytes == 3 ? s.blend24 : s.blend32)(bd, sp, n, bf);
          }
          ASSERT_EQ(a, b) << fmt.name << " n " << n << " offset " << offset << (op ? " blend" : " keyed");
        }
      }
  }
}

}  // namespace
