// The screen: surfaces and their log lines, the screen format each desktop gives, image sheets
// (layout, 24-bit byte order, failures), the present through the dirty list, rebuilding images
// after loss and depth changes, and the PNG captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "assets/files/game_folder.h"
#include "platform/bootlog/boot_log.h"
#include "platform/host/dx_result.h"
#include "tests/platform/display_fixture.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace dxsystem;
using display_testing::make_block;
using display_testing::pixel_at;
using display_testing::start_screen;
using display_testing::stop_screen;

// Exercises the display layer on the headless host, from creating surfaces and image sheets to
// presenting and capturing. Tests start a screen at a chosen depth and build images from blocks
// whose pixels encode frame and position, so a misplaced pixel can be recognised. Drawing goes to
// the back buffer and records dirty rectangles; update_screen copies those to the primary surface
// and empties the list. Surfaces, image table, format and host hooks are global, so the screen is
// stopped after each test and replaced hooks are put back by hand. After a loss or depth change,
// surfaces and format have to be renewed before the images are rebuilt.
std::uint16_t frame_number_pixel(std::uint32_t f, std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>(((f + 1) << 8) | ((x & 0xF) << 4) | (y & 0xF));
}

class Screen : public ::testing::Test {
 protected:
  // There is no matching SetUp because each test starts the screen with its own depth and mode.
  void TearDown() override { stop_screen(); }
};

TEST_F(Screen, EachDesktopDepthGivesItsFormatAndBlend) {
  struct Case {
    std::uint32_t depth;
    host::PixelFormat format;
    PutFrameProc blend;
  };
  const Case cases[] = {{15, host::FORMAT_555, put_frame_blend16},
                        {16, host::FORMAT_565, put_frame_blend16},
                        {24, host::FORMAT_888_24, put_frame_blend24},
                        {32, host::FORMAT_888_32, put_frame_blend32}};
  for (const auto& c : cases) {
    // Each pass starts the screen again on top of the previous one, so the checks also show that
    // format, buffers and blend routine are replaced.
    start_screen(c.depth, true);
    EXPECT_EQ(screen_format, c.format) << c.depth;
    EXPECT_EQ(get_BTPP(), c.format.bits_pp);
    EXPECT_EQ(put_frame_blend, c.blend);
    ASSERT_NE(back_buffer, nullptr);
    EXPECT_EQ(back_buffer->width, 800);
    EXPECT_EQ(back_buffer->height, 600);
    EXPECT_EQ(back_buffer->format, c.format);
    EXPECT_EQ(back_lock, back_buffer->pixels.data());
    EXPECT_EQ(back_pitch, back_buffer->pitch);
    // Windowed, the primary surface is the window's client area at primary_rect.
    EXPECT_TRUE(primary_surface->clipper);
    // The 800 x 600 client area is centred on the 1024 x 768 desktop: (1024 - 800) / 2 = 112 and
    // (768 - 600) / 2 = 84.
    EXPECT_EQ(primary_rect, (Rect{112, 84, 912, 684}));
    EXPECT_EQ(primary_surface->mode_width, 1024);
  }
}

TEST_F(Screen, ReloadProceduresKeepsTheBlendForOtherDepths) {
  start_screen(32);
  EXPECT_EQ(put_frame_blend, put_frame_blend32);
  // Depths without a blend routine leave the current one in place, so put_frame_blend stays
  // callable.
  reload_procedures(8);
  reload_procedures(0);
  EXPECT_EQ(put_frame_blend, put_frame_blend32);
  reload_procedures(24);
  EXPECT_EQ(put_frame_blend, put_frame_blend24);
  reload_procedures(16);
  EXPECT_EQ(put_frame_blend, put_frame_blend16);
}

TEST_F(Screen, FramesSitInTheSheetByColumnAndRow) {
  start_screen(16);
  // Frame numbers are stored plus one in the high byte, so even frame 0 starts with a non-zero
  // pixel, 0x0100, and the last one, 224 << 8, still fits in 16 bits.
  const auto block = make_block(8, 9, 224, frame_number_pixel);
  const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 4);
  ASSERT_NE(slot, 0u);
  const ImageSlot* s = image_slot(slot);
  EXPECT_EQ(s->columns, 14);
  EXPECT_EQ(s->rows, 16);
  EXPECT_EQ(s->frames, 224);
  EXPECT_EQ(s->sheet->width, 14 * 8);
  EXPECT_EQ(s->sheet->height, 16 * 9);
  EXPECT_EQ(s->sheet->memory, host::MemoryKind::system);
  EXPECT_TRUE(s->sheet->has_color_key);
  // Frame 15 is at column 1 of row 1; every frame is where its number says.
  EXPECT_EQ(pixel_at(*s->sheet, 8, 9), frame_number_pixel(15, 0, 0));
  // Only some pixels are compared to keep the test quick. The step of 13 shares no factor with the
  // 14 columns, so the 18 frames visited still reach each column.
  for (std::uint32_t f = 0; f < 224; f += 13)
    for (std::uint32_t y = 0; y < 9; y += 4)
      for (std::uint32_t x = 0; x < 8; x += 3)
        ASSERT_EQ(pixel_at(*s->sheet, static_cast<std::int32_t>((f % 14) * 8 + x), static_cast<std::int32_t>((f / 14) * 9 + y)),
                  frame_number_pixel(f, x, y));
}

TEST_F(Screen, TwentyFourBitSheetsAreWrittenLowByteFirstWithASpareRowAndColumn) {
  start_screen(24);
  const auto block = make_block(2, 1, 1, [](std::uint32_t, std::uint32_t x, std::uint32_t) -> std::uint16_t {
    return x == 0 ? 0xF800 : 0x001F;  // red, blue
  });
  const std::uint32_t slot = create_image(block, IMG_COLORKEY, 0, 4);
  const ImageSlot* s = image_slot(slot);
  ASSERT_NE(s, nullptr);
  // Two pixels by one give a sheet of 3 by 2, one more in each direction.
  EXPECT_EQ(s->sheet->width, 3);
  EXPECT_EQ(s->sheet->height, 2);
  // 24-bit sheets always go to system memory.
  EXPECT_EQ(s->sheet->memory, host::MemoryKind::system);
  const std::uint8_t* p = s->sheet->pixels.data();
  // Red converts to 0xF80000 and is stored as 00 00 F8; blue converts to 0x0000F8 and is stored as
  // F8 00 00.
  EXPECT_EQ(std::vector<std::uint8_t>(p, p + 6), (std::vector<std::uint8_t>{0x00, 0x00, 0xF8, 0xF8, 0x00, 0x00}));
}

TEST_F(Screen, SheetMemoryFollowsTheFlagsAndTheDriver) {
  start_screen(16);
  const auto block = make_block(4, 4, 1, frame_number_pixel);
  // Frees the image before returning, so one probe does not use up memory or a slot that the next
  // one would see.
  auto memory_of = [&](std::uint8_t flags) {
    const std::uint32_t slot = create_image(block, flags, 0, 4);
    const host::MemoryKind m = image_slot(slot)->sheet->memory;
    free_image(slot);
    return m;
  };
  EXPECT_EQ(memory_of(IMG_SYSMEM | IMG_COLORKEY), host::MemoryKind::system);
  EXPECT_EQ(memory_of(IMG_COLORKEY), host::MemoryKind::video);
  EXPECT_EQ(memory_of(0), host::MemoryKind::video);
  // The changes to the driver's abilities add up from here: the last check runs without source-key
  // blits and with little memory.
  driver_caps.ckey_caps = 0;  // no source-key blits: keyed sheets stay in system memory
  EXPECT_EQ(memory_of(IMG_COLORKEY), host::MemoryKind::system);
  EXPECT_EQ(memory_of(0), host::MemoryKind::video);
  driver_caps.free_video_memory = 100000;  // nothing left after the reserve
  // The amount is unsigned, so when the reserve is larger than what is free the result has to stop
  // at 0. Wrapping round would report a huge amount, and sheets would go to video memory.
  EXPECT_EQ(free_video_memory(), 0u);
  EXPECT_EQ(memory_of(0), host::MemoryKind::system);
}

TEST_F(Screen, CreateImageFailsWithItsSlotStillFree) {
  start_screen(16);
  const auto block = make_block(4, 4, 2, frame_number_pixel);
  // The count before any attempt; each failure has to come back to it, which shows that no
  // half-made surface is left behind.
  const std::size_t live = host::live_surface_count();
  // The sheet cannot be made.
  host::headless::fail_surface_creations(1);
  EXPECT_EQ(create_image(block, IMG_SYSMEM, 0, 4), 0u);
  EXPECT_EQ(image_slot(1), nullptr);
  EXPECT_EQ(host::live_surface_count(), live);
  // The frame surface cannot be made: the sheet is released again.
  static int count;
  // The counter is static because the hook is a plain function and cannot capture a local. It is
  // reset here so that running the test again in one process starts from zero.
  count = 0;
  struct SecondFails {
    static std::uint32_t create(const host::SurfaceRequest& r, host::Surface*& s) {
      // Creation 1 is the sheet and creation 2 the frame surface, so this fails after the sheet
      // already exists. The pointer is cleared as well, since the caller passes it by reference.
      if (++count == 2) {
        s = nullptr;
        return host::DDERR_OUTOFMEMORY;
      }
      return host::headless_display_table().create_surface(r, s);
    }
  };
  host::display.create_surface = SecondFails::create;
  EXPECT_EQ(create_image(block, IMG_SYSMEM, 0, 4), 0u);
  // The real creator has to be back before the good images further down are made.
  host::display.create_surface = host::headless_display_table().create_surface;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(image_slot(1), nullptr);
  // A number of 0 marks a table entry as free.
  EXPECT_EQ(image_table[1].number, 0u);
  EXPECT_EQ(host::live_surface_count(), live);
  // A block shorter than its header says, or with a zero size, makes nothing.
  auto short_block = block;
  short_block.pop_back();
  EXPECT_EQ(create_image(short_block, IMG_SYSMEM, 0, 4), 0u);
  EXPECT_EQ(create_image(std::vector<std::uint8_t>{4, 0, 4, 0}, IMG_SYSMEM, 0, 4), 0u);
  EXPECT_EQ(create_image(make_block(0, 4, 1, frame_number_pixel), IMG_SYSMEM, 0, 4), 0u);
  EXPECT_EQ(create_image(make_block(4, 4, 0, frame_number_pixel), IMG_SYSMEM, 0, 4), 0u);
  EXPECT_EQ(image_slot(1), nullptr);
  // A good block takes the lowest free slot, and slots 1 to 499 are handed out.
  std::uint32_t last = 0;
  for (std::uint32_t i = 1; i <= 499; ++i) last = create_image(block, IMG_SYSMEM, 0, i);
  EXPECT_EQ(last, 499u);
  // With the last slot taken, even a good block gives 0.
  EXPECT_EQ(create_image(block, IMG_SYSMEM, 0, 500), 0u);
  // Slot 17 is then the only free one, so the next image must get it.
  free_image(17);
  EXPECT_EQ(create_image(block, IMG_SYSMEM, 0, 17), 17u);
}

TEST_F(Screen, FreeImageReleasesTheSheetAndIgnoresFreeSlots) {
  start_screen(16);
  const std::size_t live = host::live_surface_count();
  const std::uint32_t slot = create_image(make_block(4, 4, 1, frame_number_pixel), IMG_SYSMEM, 0, 4);
  // Just one surface stays alive per image, so the second one made during creation is gone again
  // when create_image returns.
  EXPECT_EQ(host::live_surface_count(), live + 1);
  // Slot 0, a slot not in use and a number far beyond the table must leave the live image alone.
  free_image(0);
  free_image(slot + 1);
  free_image(100000);
  EXPECT_EQ(host::live_surface_count(), live + 1);
  free_image(slot);
  // Freeing twice must not release the surface a second time; the count stays at its starting
  // value.
  free_image(slot);
  EXPECT_EQ(host::live_surface_count(), live);
  EXPECT_EQ(image_table[slot].number, 0u);
}

TEST_F(Screen, UnusableDepthIsLoggedAndMakesNoImage) {
  testing_support::TempGameFolder folder;
  // The file is empty; writing it creates the Data folder that the boot log goes into.
  folder.write("Data/keep", "");
  start_screen(16);
  open_boot_log();
  // Set after the start, which chooses the format itself. Eight bits without masks is a depth for
  // which no sheet can be filled.
  screen_format = host::PixelFormat{8, 0, 0, 0};
  EXPECT_EQ(create_image(make_block(4, 4, 1, frame_number_pixel), IMG_SYSMEM, 0, 4), 0u);
  // The log is closed before it is read back, so that its text has reached the file.
  close_boot_log();
  EXPECT_NE(folder.read_text("Data/bootlog.txt").find("bad RGB.BITS_PP - !!!\r\n"), std::string::npos);
  EXPECT_EQ(image_slot(1), nullptr);
}

TEST_F(Screen, ClearBackBufferBlackensEverythingAndRecordsTheScreen) {
  start_screen(32);
  std::fill(back_buffer->pixels.begin(), back_buffer->pixels.end(), 0x5A);
  // Starting the screen leaves its own rectangle in the list, which has to go before the count
  // below can mean anything.
  free_dirty_list();
  clear_back_buffer();
  for (std::int32_t y = 0; y < 600; ++y)
    ASSERT_TRUE(std::all_of(back_buffer->row(y), back_buffer->row(y) + 800 * 4, [](std::uint8_t b) { return b == 0; }));
  ASSERT_EQ(dirty_count(), 1u);
  EXPECT_EQ(dirty_rects()[0], (Rect{0, 0, 800, 600}));
  // A lost back buffer cannot be locked: nothing is written, the rectangle is recorded all the same.
  std::fill(back_buffer->pixels.begin(), back_buffer->pixels.end(), 0x5A);
  host::headless::inject_surface_loss(back_buffer);
  free_dirty_list();
  clear_back_buffer();
  EXPECT_EQ(back_buffer->pixels[0], 0x5A);
  EXPECT_EQ(dirty_count(), 1u);
}

TEST_F(Screen, UpdateScreenCopiesTheRecordedRectanglesOnceAndEmptiesTheList) {
  for (bool windowed : {false, true}) {
    start_screen(16, windowed);
    const auto block = make_block(40, 40, 1, frame_number_pixel);
    const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 4);
    // Presents what the start recorded, so the list is empty and the frame drawn below is the only
    // entry.
    update_screen();
    const std::uint32_t presents = host::headless::present_count();
    // Two bytes of 0x11 make the pixel 0x1111, which marks the places on the screen that no copy
    // has touched.
    std::fill(primary_surface->pixels.begin(), primary_surface->pixels.end(), 0x11);
    put_frame_keyed(slot, 0, 100, 200);
    // The same frame at the same place adds no second rectangle, hence the count of 1 below.
    put_frame_keyed(slot, 0, 100, 200);
    // Drawing disabled: nothing is presented and the list stays for the next present.
    drawing_enabled = false;
    update_screen();
    EXPECT_EQ(dirty_count(), 1u);
    EXPECT_EQ(primary_surface->pixels[0], 0x11);
    EXPECT_EQ(host::headless::present_count(), presents);
    drawing_enabled = true;
    update_screen();
    EXPECT_EQ(dirty_count(), 0u);
    EXPECT_EQ(host::headless::present_count(), presents + 1);
    // The screen shows the frame where the back buffer has it and nothing else changed.
    for (std::int32_t y = 0; y < 600; y += 3)
      for (std::int32_t x = 0; x < 800; x += 3) {
        // The frame is 40 by 40, so it covers 100 to 139 across and 200 to 239 down; right and
        // bottom edges are exclusive.
        const bool inside = x >= 100 && x < 140 && y >= 200 && y < 240;
        ASSERT_EQ(pixel_at(*primary_surface, x, y), inside ? pixel_at(*back_buffer, x, y) : 0x1111u)
            << x << "," << y << (windowed ? " windowed" : " full screen");
      }
    // Nothing drawn, nothing presented.
    update_screen();
    EXPECT_EQ(host::headless::present_count(), presents + 1);
  }
}

// A rectangle inside a larger one is copied with it; one reaching out of it is copied itself.
TEST_F(Screen, RectanglesInsideALargerOneReachTheScreenWithIt) {
  start_screen(16, true);
  const std::uint32_t small = create_image(make_block(40, 40, 1, frame_number_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, 4);
  const std::uint32_t large = create_image(make_block(80, 80, 1, frame_number_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, 5);
  update_screen();
  std::fill(primary_surface->pixels.begin(), primary_surface->pixels.end(), 0x11);
  put_frame_keyed(small, 0, 120, 220);  // inside the large frame, drawn before it
  put_frame_keyed(large, 0, 100, 200);
  put_frame_keyed(small, 0, 130, 230);  // inside, drawn after it
  put_frame_keyed(small, 0, 160, 260);  // reaching out of it
  update_screen();
  for (std::int32_t y = 0; y < 600; y += 2)
    for (std::int32_t x = 0; x < 800; x += 2) {
      // The large frame covers 100 to 179 across and 200 to 279 down, and only the last small one
      // adds to that, reaching 199 and 299. Comparing with the back buffer makes the order of
      // overlapping draws irrelevant.
      const bool shown = (x >= 100 && x < 180 && y >= 200 && y < 280) || (x >= 160 && x < 200 && y >= 260 && y < 300);
      ASSERT_EQ(pixel_at(*primary_surface, x, y), shown ? pixel_at(*back_buffer, x, y) : 0x1111u) << x << "," << y;
    }
}

TEST_F(Screen, TheSoftwarePointerHooksFrameTheCopies) {
  start_screen(16);
  // Static because the hooks are lambdas without captures and can only reach data with static
  // storage.
  static std::vector<std::string> calls;
  calls.clear();
  pointer_before_present = [] { calls.push_back("before " + std::to_string(dirty_count())); };
  pointer_after_present = [] { calls.push_back("after " + std::to_string(dirty_count())); };
  add_dirty_rect(Rect{0, 0, 10, 10});
  update_screen();
  // Set to empty functions and not to null, since update_screen calls them in the tests that
  // follow.
  pointer_before_present = [] {};
  pointer_after_present = [] {};
  // The list is already empty when the second hook runs, so a pointer drawn there must not count
  // on the rectangles just copied.
  EXPECT_EQ(calls, (std::vector<std::string>{"before 2", "after 0"}));  // the clear's rectangle too
}

TEST_F(Screen, RectanglesReachingPastTheScreenAreCutNotWrittenOutside) {
  start_screen(32, true);
  host::Surface& screen = *primary_surface;
  std::fill(back_buffer->pixels.begin(), back_buffer->pixels.end(), 0x77);
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
  free_dirty_list();
  add_dirty_rect(Rect{790, 590, 900, 700});  // not inside the back buffer: refused
  // Reaches only partly outside, but is refused whole rather than cut, so the pixel at 0, 0 stays
  // black.
  add_dirty_rect(Rect{-10, -10, 5, 5});
  // Ends exactly at 800 and 600, which is still inside because the far edges are exclusive.
  add_dirty_rect(Rect{700, 500, 800, 600});
  update_screen();
  EXPECT_EQ(pixel_at(screen, 799, 599), 0x77777777u);
  EXPECT_EQ(pixel_at(screen, 0, 0), 0u);
  // The window moved partly off the desktop: the client area is still all there.
  primary_rect = Rect{-50, -20, 750, 580};
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
  add_dirty_rect(Rect{0, 0, 800, 600});
  update_screen();
  EXPECT_EQ(pixel_at(screen, 0, 0), 0x77777777u);
  EXPECT_EQ(pixel_at(screen, 799, 599), 0x77777777u);
}

TEST_F(Screen, InitSurfacesWritesItsLogLines) {
  testing_support::TempGameFolder folder;
  folder.write("Data/keep", "");
  start_screen(32, true);
  // Opened after the screen has started, so the log holds only the second init_surfaces, called
  // directly below.
  open_boot_log();
  ASSERT_TRUE(init_surfaces(true));
  reload_procedures(get_BTPP());
  close_boot_log();
  std::string log = folder.read_text("Data/bootlog.txt");
  log = log.substr(boot_log_banner().size());
  // The log prints the address as a 32-bit decimal number, so on a 64-bit build only the low half
  // can be compared.
  const std::string address = std::to_string(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(back_lock)));
  // The masks are in decimal: 16711680 is 0xFF0000 and 65280 is 0xFF00. The pitch is 800 pixels of
  // 4 bytes.
  EXPECT_EQ(log,
            "-------------------\r\nstart init_surfaces\r\n-------------------\r\n"
            "createsurface (p) - 0\r\nscreen_x  - 1024\r\nscreen_y  - 768\r\nmode_btpp - 32\r\n"
            "mask_r    - 16711680\r\nmask_g    - 65280\r\nmask_b    - 255\r\n"
            "createsurface (b) - 0\r\nback_lock - " + address + "\r\nback_pitch - 3200\r\n"
            "exit from init_surfaces\r\n-------------------\r\nreload_procedures - 32\r\n");
}

TEST_F(Screen, InitSurfacesFailsWhenThePrimaryCannotBeMade) {
  testing_support::TempGameFolder folder;
  folder.write("Data/keep", "");
  start_screen(16);
  open_boot_log();
  host::headless::fail_surface_creations(1);
  EXPECT_FALSE(init_surfaces(false));
  // The 16 from the earlier start must not survive, or callers would go on as if a usable format
  // were set.
  EXPECT_EQ(get_BTPP(), 0);
  close_boot_log();
  const std::string log = folder.read_text("Data/bootlog.txt").substr(boot_log_banner().size());
  // The full result code, and nothing after it.
  EXPECT_EQ(log, "-------------------\r\nstart init_surfaces\r\n-------------------\r\n"
                 "createsurface (p) - 2147942414\r\n");
  EXPECT_EQ(last_dx_result, host::DDERR_OUTOFMEMORY);
}

TEST_F(Screen, ABackBufferThatCannotBeMadeLeavesNothingToDrawOn) {
  start_screen(16);
  const std::uint32_t slot = create_image(make_block(4, 4, 1, frame_number_pixel), IMG_SYSMEM, 0, 4);
  // The primary is made, the back buffer fails: its result is logged in the low 16 bits.
  host::headless::fail_surface_creations(0);
  struct Once {
    static std::uint32_t create(const host::SurfaceRequest& r, host::Surface*& s) {
      // Chooses by the kind of surface and not by a count, so the primary passes through and any
      // other surface fails.
      if (!r.primary) {
        s = nullptr;
        return host::DDERR_OUTOFVIDEOMEMORY;
      }
      return host::headless_display_table().create_surface(r, s);
    }
  };
  testing_support::TempGameFolder folder;
  folder.write("Data/keep", "");
  open_boot_log();
  host::display.create_surface = Once::create;
  EXPECT_FALSE(init_surfaces(false));
  close_boot_log();
  // The code is 0x8876017C, and its low 16 bits, 0x017C, are 380.
  EXPECT_NE(folder.read_text("Data/bootlog.txt").find("createsurface (b) - 380\r\n"), std::string::npos);
  host::display.create_surface = host::headless_display_table().create_surface;
  EXPECT_EQ(back_buffer, nullptr);
  EXPECT_EQ(back_lock, nullptr);
  // The slot was filled before the failure and is still valid, so only the missing back buffer can
  // stop these draws. The calls have nothing to compare; the test passes if each of them returns.
  put_frame_keyed(slot, 0, 0, 0);
  put_frame_blend(slot, 0, 0, 0);
  clear_back_buffer();
  update_screen();
  SUCCEED();
}

// The image owner's reload: loads the image again and remembers where it went.
std::map<std::uint32_t, std::uint32_t> handles;
// Keeps the order of the calls, so a test can check both which images were reloaded and in what
// sequence.
std::vector<std::uint32_t> reloaded;
// Stores the new slot under the image's number, because a rebuilt image may land in another slot.
// Look images up through handles after a rebuild, not through a slot saved earlier.
void reload_image(std::uint32_t number) {
  reloaded.push_back(number);
  handles[number] = create_image(make_block(6, 6, 3, frame_number_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, number);
}

// Adds a reload handler and seven images on a windowed 16-bit screen. TearDown is inherited, and
// since this SetUp starts the screen, its tests do not.
class Rebuild : public Screen {
 protected:
  void SetUp() override {
    start_screen(16, true);
    handles.clear();
    reloaded.clear();
    image_reload_handler = reload_image;
    // The numbers lie on both sides of the limit, with 4004 the last that is rebuilt and 4005 the
    // first that is not.
    for (std::uint32_t n : {1u, 2u, 17u, 51u, 4004u, 4005u, 4100u}) reload_image(n);
    // The handler itself made the images, so its record is emptied to leave only calls that come
    // from check_image_list.
    reloaded.clear();
  }
};

TEST_F(Rebuild, AfterADepthChangeEveryImageBelow4005IsRebuiltInTheNewFormat) {
  const auto old_4005 = image_slot(handles[4005])->sheet;
  // The desktop goes from 16 to 32 bits: the restore makes new surfaces and sets dd_release.
  host::headless::set_desktop(1024, 768, 32);
  host::headless::inject_surface_loss(host::LossScope::all);
  // The surfaces come first because this reads the new desktop depth; the blend routine and the
  // rebuilt sheets below both follow from the format it sets.
  ASSERT_TRUE(init_surfaces(true));
  dd_release = true;
  reload_procedures(get_BTPP());
  check_image_list();
  EXPECT_EQ(reloaded, (std::vector<std::uint32_t>{1, 2, 17, 51, 4004}));
  // The flag is used up by the rebuild. If it stayed set, the next check would rebuild images that
  // are in order.
  EXPECT_FALSE(dd_release);
  for (std::uint32_t n : {1u, 2u, 17u, 51u, 4004u}) {
    const ImageSlot* s = image_slot(handles[n]);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->number, n);
    EXPECT_EQ(s->sheet->format, host::FORMAT_888_32) << n;
    EXPECT_FALSE(s->sheet->lost);
  }
  EXPECT_EQ(image_slot(handles[4005])->sheet, old_4005);
  EXPECT_EQ(put_frame_blend, put_frame_blend32);
  // Drawing works with the new sheets; the old 16-bit sheet of 4005 is refused by the 32-bit blend.
  clear_back_buffer();
  put_frame_blend(handles[17], 1, 10, 10);
  EXPECT_NE(pixel_at(*back_buffer, 10, 10), 0u);
  // Removes the rectangles of the clear and of the good draw, so a count of 0 shows that the
  // refused draw recorded nothing.
  free_dirty_list();
  put_frame_blend(handles[4005], 0, 100, 100);
  EXPECT_EQ(dirty_count(), 0u);
  EXPECT_EQ(image_slot(handles[4005])->number, 4005u);
}

TEST_F(Rebuild, WithoutADepthChangeOnlyLostSheetsAreRebuilt) {
  host::headless::inject_surface_loss(image_slot(handles[17])->sheet);
  host::headless::inject_surface_loss(image_slot(handles[4100])->sheet);
  check_image_list();
  EXPECT_EQ(reloaded, (std::vector<std::uint32_t>{17}));
  EXPECT_FALSE(image_slot(handles[17])->sheet->lost);
  // Being lost is not enough for an image from 4005 up: it stays lost until its owner acts.
  EXPECT_TRUE(image_slot(handles[4100])->sheet->lost);
  reloaded.clear();
  // A second check finds the new sheet of 17 intact, so the rebuild is not repeated.
  check_image_list();
  EXPECT_TRUE(reloaded.empty());
}

TEST_F(Rebuild, CheckImageListLogsItsTwoLines) {
  testing_support::TempGameFolder folder;
  folder.write("Data/keep", "");
  open_boot_log();
  // Both lines appear even though nothing is lost and no image is rebuilt.
  check_image_list();
  close_boot_log();
  EXPECT_EQ(folder.read_text("Data/bootlog.txt").substr(boot_log_banner().size()),
            "check_image_list\r\ncheck_image_list\r\n");
}

// A lost primary or back buffer fails the copy; nothing is drawn and nothing breaks.
TEST_F(Screen, CopiesToLostSurfacesAreIgnored) {
  start_screen(16);
  const std::uint32_t slot = create_image(make_block(4, 4, 1, frame_number_pixel), IMG_SYSMEM | IMG_COLORKEY, 0, 4);
  host::headless::inject_surface_loss(host::LossScope::video_memory);
  EXPECT_TRUE(back_buffer->lost);  // 800 x 600 x 2 fits the free video memory
  // The sheet lies in system memory, so this kind of loss spares it and the draw below fails only
  // because of the back buffer.
  EXPECT_FALSE(image_slot(slot)->sheet->lost);
  free_dirty_list();
  put_frame_keyed(slot, 0, 0, 0);
  // A copy that fails must not record its rectangle, or the next present would show an area that
  // was not drawn.
  EXPECT_EQ(dirty_count(), 0u);
  update_screen();
}

TEST_F(Screen, DisplayModesChangeTheFormatAndLoseEverySurface) {
  start_screen(32, true);
  const std::uint32_t slot = create_image(make_block(4, 4, 1, frame_number_pixel), IMG_SYSMEM, 0, 4);
  ModeRecord mode;
  host::PixelFormat format;
  host::display.get_display_mode(mode, format);
  EXPECT_EQ(mode, (ModeRecord{1024, 768, 32}));
  EXPECT_EQ(host::display.set_display_mode(ModeRecord{800, 600, 16}), host::DD_OK);
  host::display.get_display_mode(mode, format);
  EXPECT_EQ(mode, (ModeRecord{800, 600, 16}));
  EXPECT_EQ(format, host::FORMAT_565);
  // Unlike a loss of video memory, a mode change takes system-memory sheets too.
  EXPECT_TRUE(image_slot(slot)->sheet->lost);
  EXPECT_TRUE(primary_surface->lost);
  EXPECT_NE(host::display.set_display_mode(ModeRecord{800, 600, 8}), host::DD_OK);
  EXPECT_EQ(host::display.restore_display_mode(), host::DD_OK);
  host::display.get_display_mode(mode, format);
  EXPECT_EQ(mode, (ModeRecord{1024, 768, 32}));
  EXPECT_EQ(format, host::FORMAT_888_32);
}

using testing_support::DecodePng;

TEST_F(Screen, CapturesShowTheBackBufferAndTheScreenInFullColour) {
  testing_support::TempGameFolder folder;
  for (std::uint32_t depth : {15u, 16u, 24u, 32u}) {
    start_screen(depth, true);
    const auto block = make_block(3, 1, 1, [](std::uint32_t, std::uint32_t x, std::uint32_t) -> std::uint16_t {
      return x == 0 ? 0xFFFF : x == 1 ? 0xF800 : 0x0821;
    });
    const std::uint32_t slot = create_image(block, IMG_SYSMEM | IMG_COLORKEY, 0, 4);
    // Three pixels wide at column 797 of the last row, so the frame ends exactly at the corner and
    // its pixels are the last nine bytes of the picture.
    put_frame_keyed(slot, 0, 797, 599);
    const auto back = folder.path() / "back.png";
    capture_back_buffer(back);
    const auto png = DecodePng(assets::read_os_file(back));
    EXPECT_EQ(png.width, 800u);
    EXPECT_EQ(png.height, 600u);
    EXPECT_EQ(png.depth, 8);
    // Colour type 2 in a PNG is plain red, green and blue without a palette or alpha.
    EXPECT_EQ(png.colour, 2);
    const std::size_t at = (599 * 800 + 797) * 3;
    const std::vector<std::uint8_t> bottom_right(png.rgb.begin() + static_cast<std::ptrdiff_t>(at), png.rgb.end());
    // Full fields are 255 in the picture; 8-8-8 screens hold RGB565 white as 248, 252, 248.
    const std::vector<std::uint8_t> want =
        depth == 15   ? std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 8, 0, 8}
        : depth == 16 ? std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 8, 4, 8}
                      : std::vector<std::uint8_t>{248, 252, 248, 248, 0, 0, 8, 4, 8};
    EXPECT_EQ(bottom_right, want) << depth;
    // The screen shows it only after update_screen.
    EXPECT_EQ(screen_picture().rgb[at], 0) << depth;
    update_screen();
    const auto screen = folder.path() / "screen.png";
    capture_screen(screen);
    // The whole pictures are equal although the desktop is larger, because the capture covers the
    // window's client area.
    EXPECT_EQ(DecodePng(assets::read_os_file(screen)).rgb, png.rgb) << depth;
  }
}

}  // namespace
