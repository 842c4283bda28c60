// Image loading on a headless 5-6-5 screen (where a drawn pixel is its source value): the image
// numbers, the whole set with its previews, the six recoloured fonts, reloads after a lost
// surface, skin changes and the editor's set.
#include "assets/images/images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/images/container.h"
#include "assets/images/font_recolour.h"
#include "tests/platform/display_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using assets::game_images;

// The one colour every frame of a picture has, from its file name (never 0).
std::uint16_t colour_of(const std::string& file) {
  // An FNV-1a hash over the exact spelling of the path. Case and separators count, so a check must
  // spell the name just as write_folder built it.
  std::uint32_t h = 2166136261u;
  for (char c : file) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  // The mask sets the lowest bit of each of the three channels, which keeps the colour from ever
  // being 0, the transparent value.
  return static_cast<std::uint16_t>(h | 0x0821);
}

// A grey font: every glyph 4 x 2, left half a grey level by frame, right column transparent;
// frame 28 a picture of its own.
assets::Container grey_font() {
  assets::Container font(4, 2, 224);
  for (std::size_t f = 0; f < 224; ++f)
    for (std::size_t y = 0; y < 2; ++y)
      for (std::size_t x = 0; x < 3; ++x) {
        // The level stays below 32 and green gets twice that, as it has six bits. Column 3 is
        // never written and keeps 0. A level of 0 also gives a transparent pixel, for example
        // frame 0 at (0, 0).
        const auto level = static_cast<std::uint16_t>((f + x + y) % 32);
        font.at(f, x, y) = f == 28 ? 0xF81F : static_cast<std::uint16_t>(level << 11 | (level * 2) << 5 | level);
      }
  // One more transparent pixel inside the glyph's visible part, which
  // TransparentFontPixelsStayTransparent looks through.
  font.at(5, 0, 0) = 0;
  return font;
}

// The folder is joined to the file name as it stands, so it must end in a separator. A fixed entry
// already holds its full path and is written there whatever the folder. Entries that share a file
// write the same contents again, so their order does not matter.
void write_folder(const std::string& folder, std::span<const assets::ImageFile> files, bool preview = true) {
  assets::make_game_folder(folder);
  for (const assets::ImageFile& f : files) {
    const std::string path = f.fixed ? std::string(f.file) : folder + std::string(f.file);
    if (f.font_pair != 0) {
      assets::SaveContainerFile(path, grey_font());
      continue;
    }
    assets::Container c(5, 3, 4);
    for (auto& p : c.pixels) p = colour_of(path);
    assets::SaveContainerFile(path, c);
  }
  if (preview) {
    assets::Container c(8, 6, 1);
    for (auto& p : c.pixels) p = colour_of(folder + "skin.gad");
    assets::SaveContainerFile(folder + "skin.gad", c);
  }
}

// Slots count from 1 to IMAGE_SLOTS inclusive, as slot 0 means no image. A slot is in use when its
// image number is not 0.
std::size_t slots_in_use() {
  std::size_t n = 0;
  for (std::uint32_t s = 1; s <= dxsystem::IMAGE_SLOTS; ++s) n += dxsystem::image_table[s].number != 0;
  return n;
}

// The buffer is cleared first, so a transparent pixel reads back as 0 and nothing from an earlier
// drawing shows through.
std::uint32_t drawn(std::uint32_t slot, std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
  dxsystem::clear_back_buffer();
  dxsystem::put_frame_keyed(slot, frame, 100, 100);
  return display_testing::pixel_at(*dxsystem::back_buffer, static_cast<std::int32_t>(100 + x),
                                   static_cast<std::int32_t>(100 + y));
}

class Images : public ::testing::Test {
 protected:
  // The image tables and the skin list are globals that outlive a test, so each test starts by
  // resetting them to the built-in skin and no loaded images.
  void SetUp() override {
    display_testing::start_screen(16);
    write_folder("main\\", assets::GAME_IMAGE_FILES);
    assets::skin_count = 1;
    assets::skins[0] = assets::ClassicSkin();
    assets::current_skin = 0;
    game_images.handle.fill(0);
    game_images.preview.fill(0);
    game_images.glyph_table.fill(0);
  }
  void TearDown() override {
    // The images are given back while the screen they belong to still exists.
    assets::FreeAllImages();
    display_testing::stop_screen();
  }
  // Adds the skin without selecting it; tests set current_skin themselves. The length of the name
  // goes into the font colours, so "Night" and "Day" differ, and the largest value, 0x1234 * 12
  // plus that length, still fits in 16 bits.
  void add_skin(const std::string& name, const std::string& folder) {
    assets::SkinRecord s = assets::ClassicSkin();
    s.name = name;
    s.image_folder = folder;
    for (std::size_t i = 0; i < 12; ++i) s.font_colours[i] = static_cast<std::uint16_t>(0x1234 * (i + 1) + name.size());
    write_folder(folder, assets::GAME_IMAGE_FILES);
    assets::skins[assets::skin_count++] = s;
  }
  // As a member it exists before SetUp writes the containers and goes away only after TearDown.
  testing_support::TempGameFolder folder;
};

// Images are numbered 1 to 23 and previews start at 51, so with a single skin 52 is already past
// the end. 255 is left out because it stands for the whole set.
TEST_F(Images, NumbersWithoutAnImageDoNothing) {
  for (std::uint32_t n : {0u, 24u, 30u, 50u, 52u, 254u, 256u, 4005u}) {
    assets::LoadImage(n);
    EXPECT_EQ(slots_in_use(), 0u) << n;
  }
}

TEST_F(Images, TheWholeSetWithOnlyTheBuiltInSkinIs23ImagesAndOnePreview) {
  assets::LoadImage(255);
  EXPECT_EQ(slots_in_use(), 24u);
  for (std::uint32_t n = 1; n <= 23; ++n) {
    ASSERT_NE(game_images.handle[n], 0u) << n;
    EXPECT_EQ(dxsystem::image_table[game_images.handle[n]].number, n);
  }
  ASSERT_NE(game_images.preview[1], 0u);
  // The preview of skin index i has number 51 + i and sits in preview[i + 1], so the built-in
  // skin, index 0, uses entry 1.
  EXPECT_EQ(dxsystem::image_table[game_images.preview[1]].number, 51u);
  EXPECT_EQ(assets::ImageSlotOf(game_images, 51), game_images.preview[1]);
  EXPECT_EQ(drawn(game_images.preview[1], 0, 0, 0), colour_of("main\\skin.gad"));
  // This is the last pixel of the last frame of a 5 x 3 picture with four frames, so a wrong size
  // or frame offset would show.
  EXPECT_EQ(drawn(game_images.handle[12], 3, 4, 2), colour_of("main\\bmenucur.gad"));
  // Only the six fonts have a glyph width table.
  for (std::uint32_t n = 0; n < 256; ++n) {
    const bool font = n == 4 || n == 8 || n == 14 || n == 15 || n == 16 || n == 18;
    EXPECT_EQ(game_images.glyph_table[n], font ? 1 : 0) << n;
  }
  assets::FreeAllImages();
  EXPECT_EQ(slots_in_use(), 0u);
  EXPECT_EQ(game_images.handle[8], 0u);
}

TEST_F(Images, SixFontsFromOneFileEachWithItsSkinColours) {
  add_skin("Night", "Skins\\night\\");
  assets::current_skin = 1;
  assets::LoadImage(255);
  const assets::SkinRecord& skin = assets::skins[1];
  const assets::Container font = grey_font();
  // The position in this list gives the colour pair: image 4 uses pair 1 and image 18 uses pair 6.
  const std::uint32_t fonts[] = {4, 8, 14, 15, 16, 18};
  for (int pair = 1; pair <= 6; ++pair) {
    const std::uint32_t slot = game_images.handle[fonts[pair - 1]];
    // Takes the first and last frames and both neighbours of frame 28, so an exception shifted by
    // one would be noticed.
    for (std::uint32_t f : {0u, 5u, 27u, 28u, 29u, 223u})
      for (std::uint32_t x = 0; x < 4; ++x) {
        const std::uint16_t p = font.at(f, x, 1);
        const std::uint16_t expected = f == 28 ? p : assets::RecolourPixel(p, skin.bright_colour(pair), skin.dark_colour(pair));
        EXPECT_EQ(drawn(slot, f, x, 1), expected) << "font " << fonts[pair - 1] << " frame " << f << " x " << x;
      }
  }
}

TEST_F(Images, TransparentFontPixelsStayTransparent) {
  assets::LoadImage(255);
  dxsystem::clear_back_buffer();
  // The picture has to be drawn first. On a cleared buffer a transparent pixel could not be told
  // from a black one.
  dxsystem::put_frame_keyed(game_images.handle[1], 0, 100, 100);  // a solid 5 x 3 picture
  dxsystem::put_frame_keyed(game_images.handle[8], 5, 100, 100);  // pixel (0, 0) and column 3 are 0
  EXPECT_EQ(display_testing::pixel_at(*dxsystem::back_buffer, 100, 100), colour_of("main\\blocks.gad"));
  EXPECT_EQ(display_testing::pixel_at(*dxsystem::back_buffer, 103, 101), colour_of("main\\blocks.gad"));
  EXPECT_NE(display_testing::pixel_at(*dxsystem::back_buffer, 101, 100), colour_of("main\\blocks.gad"));
}

TEST_F(Images, ALostImageReloadsAloneWithTheCurrentSkinsColours) {
  add_skin("Night", "Skins\\night\\");
  assets::LoadImage(255);
  assets::RegisterImageReload();
  // A copy, not a reference, because the reload changes the live table.
  const auto before = game_images.handle;
  // The player chose another skin since; only image 8's surface is lost.
  assets::current_skin = 1;
  dxsystem::host::headless::inject_surface_loss(dxsystem::image_table[game_images.handle[8]].sheet);
  // Every other container is gone: reading any of them would end the run with the file error.
  std::filesystem::remove_all(folder.path() / "main");
  for (const char* f : {"blocks.gad", "cursor.gad", "skin.gad", "mainpod.gad"})
    std::filesystem::remove(folder.path() / "Skins" / "night" / f);
  dxsystem::check_image_list();
  for (std::uint32_t n = 1; n <= 23; ++n) {
    // Only the lost image may move to another slot.
    if (n == 8) continue;
    EXPECT_EQ(game_images.handle[n], before[n]) << n;
  }
  ASSERT_NE(game_images.handle[8], 0u);
  EXPECT_EQ(dxsystem::image_table[game_images.handle[8]].number, 8u);
  const assets::SkinRecord& night = assets::skins[1];
  // Image 8 is the second font, hence pair 2. The colours are those of the skin chosen after the
  // first load.
  EXPECT_EQ(drawn(game_images.handle[8], 0, 1, 1),
            assets::RecolourPixel(grey_font().at(0, 1, 1), night.bright_colour(2), night.dark_colour(2)));
  // 23 images and two previews: the lost image's old slot was given back and not leaked.
  EXPECT_EQ(slots_in_use(), 23u + 2);
}

TEST_F(Images, ADepthChangeRebuildsEveryImageThroughTheLoader) {
  assets::LoadImage(255);
  assets::RegisterImageReload();
  // With this flag set, check_image_list rebuilds the whole list and not only lost surfaces. An
  // unchanged count afterwards shows that the old slots were freed.
  dxsystem::dd_release = true;
  dxsystem::check_image_list();
  EXPECT_EQ(slots_in_use(), 24u);
  for (std::uint32_t n = 1; n <= 23; ++n) EXPECT_EQ(dxsystem::image_table[game_images.handle[n]].number, n) << n;
  EXPECT_EQ(dxsystem::image_table[game_images.preview[1]].number, 51u);
}

TEST_F(Images, SkinChangesGiveBackThePreviousSetAndKeepThePointer) {
  add_skin("Night", "Skins\\night\\");
  assets::LoadImage(255);
  const std::uint32_t pointer = game_images.handle[17];
  const std::size_t in_use = slots_in_use();
  EXPECT_EQ(in_use, 23u + 2);
  // The last round has change 599, an odd number, so the loop ends on the Night skin. That is why
  // image 1 is expected from its folder below.
  for (int change = 0; change < 600; ++change) {  // more changes than the table has slots
    assets::current_skin = static_cast<std::uint16_t>(change % 2);
    assets::LoadImage(255);
    ASSERT_EQ(slots_in_use(), in_use) << change;
  }
  // The pointer keeps its slot through every change and still shows the file from "main",
  // whichever skin is current.
  EXPECT_EQ(game_images.handle[17], pointer);
  EXPECT_EQ(drawn(pointer, 0, 0, 0), colour_of("main\\mouse.gad"));
  EXPECT_EQ(drawn(game_images.handle[1], 0, 0, 0), colour_of("Skins\\night\\blocks.gad"));
  // Back to Classic: every image from "main\" again.
  assets::current_skin = 0;
  assets::LoadImage(255);
  EXPECT_EQ(drawn(game_images.handle[1], 0, 0, 0), colour_of("main\\blocks.gad"));
  EXPECT_EQ(drawn(game_images.handle[17], 0, 0, 0), colour_of("main\\mouse.gad"));
}

TEST_F(Images, PreviewsComeFromEachSkinsOwnFolder) {
  add_skin("Night", "Skins\\night\\");
  add_skin("Day", "Skins\\day\\");
  assets::LoadImage(255);
  EXPECT_EQ(slots_in_use(), 23u + 3);
  // Number 52 belongs to skins[1] and 53 to skins[2], although the built-in skin stays the current
  // one. A preview therefore depends on its own skin, not on the selected one.
  EXPECT_EQ(drawn(assets::ImageSlotOf(game_images, 52), 0, 0, 0), colour_of("Skins\\night\\skin.gad"));
  EXPECT_EQ(drawn(assets::ImageSlotOf(game_images, 53), 0, 0, 0), colour_of("Skins\\day\\skin.gad"));
  assets::LoadImage(54);  // beyond the skins
  EXPECT_EQ(slots_in_use(), 23u + 3);
}

TEST_F(Images, AMissingOrDamagedContainerIsTheFileError) {
  std::filesystem::remove(folder.path() / "main" / "timeer.gad");
  EXPECT_THROW(assets::LoadImage(255), assets::IoError);
  // Now the file exists but its contents are damaged, which gives CorruptDataError, whereas the
  // missing file gave IoError.
  folder.write("main/timeer.gad", assets::PackBytes(std::vector<std::uint8_t>{4, 0, 4, 0, 9, 0, 1, 2, 3}));
  EXPECT_THROW(assets::LoadImage(21), assets::CorruptDataError);
}

TEST_F(Images, TheEditorsSetReadsMainWithItsOwnColours) {
  // Adds the editor's files to the folder SetUp already filled. No preview is written, as the
  // editor's set has none.
  write_folder("main\\", assets::EDITOR_IMAGE_FILES, false);
  add_skin("Night", "Skins\\night\\");
  assets::current_skin = 1;  // no effect on the editor
  assets::LoadEditorImage(255);
  EXPECT_EQ(slots_in_use(), 21u);
  EXPECT_EQ(drawn(assets::editor_images.handle[20], 0, 0, 0), colour_of("main\\blocks_d.gad"));
  EXPECT_EQ(drawn(assets::editor_images.handle[21], 0, 0, 0), colour_of("main\\corners.gad"));
  EXPECT_EQ(drawn(assets::editor_images.handle[17], 0, 0, 0), colour_of("main\\mouse.gad"));
  // Each image has its two colours in the order RecolourPixel takes them: the one for full level
  // first, then the one for zero. They are fixed here and do not come from a skin.
  const std::pair<std::uint32_t, std::pair<std::uint16_t, std::uint16_t>> pairs[] = {
      {4, {0x03E0, 0x67EC}}, {8, {0xDF1B, 0x9180}},  {14, {0x18C3, 0xFFF2}},
      {15, {0x7B23, 0xFE46}}, {16, {0x1B23, 0x3646}}, {18, {0x526E, 0xFCAC}}};
  for (const auto& [image, colours] : pairs) {
    EXPECT_EQ(drawn(assets::editor_images.handle[image], 7, 2, 0),
              assets::RecolourPixel(grey_font().at(7, 2, 0), colours.first, colours.second))
        << image;
    EXPECT_EQ(assets::editor_images.glyph_table[image], 1);
  }
  // The editor's set ends at 21 and has no previews, so neither number loads anything.
  assets::LoadEditorImage(22);
  assets::LoadEditorImage(51);
  EXPECT_EQ(slots_in_use(), 21u);
  // TearDown calls only FreeAllImages, so the editor's images are given back here.
  assets::FreeAllEditorImages();
  EXPECT_EQ(slots_in_use(), 0u);
}

}  // namespace
