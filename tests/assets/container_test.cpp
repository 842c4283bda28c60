// The graphics container block: the layout byte for byte, round trips through the packed file,
// and the refusal of every block whose header does not fit its length.
#include "assets/images/container.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Tests the graphics block in both directions: containers are written, compared with bytes laid
// out by hand and read back, while malformed blocks must be refused by the check and by the
// reader. A block is three little-endian 16-bit values, width, height and frame count, followed by
// two bytes per pixel, frame after frame and row by row. Its length must match the header exactly,
// and the tests on packed files extend that rule to what comes out of unpacking.
Bytes header(std::uint16_t w, std::uint16_t h, std::uint16_t n) {
  return {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
          static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
          static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
}

TEST(Container, WritesTheLayoutByteForByte) {
  assets::Container c(2, 1, 2);
  c.at(0, 0, 0) = 0xF800;
  // The arguments of at() are frame, column and row. This is the second pixel of frame 0, so its
  // bytes E0 07 land at offset 8.
  c.at(0, 1, 0) = 0x07E0;
  c.at(1, 0, 0) = 0x001F;
  c.at(1, 1, 0) = 0x1234;
  const Bytes expected{2, 0, 1, 0, 2, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x34, 0x12};
  EXPECT_EQ(assets::WriteContainer(c), expected);
}

TEST(Container, FramesStartWhereTheFormatSays) {
  assets::Container c(3, 2, 4);
  // Numbering the 24 pixels from 1 makes every one different, so a wrong frame, row or column
  // cannot match by chance.
  for (std::size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = static_cast<std::uint16_t>(i + 1);
  const Bytes block = assets::WriteContainer(c);
  const assets::ContainerHeader h = assets::CheckContainer(block, "t.gad");
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t at = h.frame_offset(k);
    EXPECT_EQ(at, 6 + k * 3 * 2 * 2);
    // First pixel of frame k, and row 1 column 2 (the last pixel of the frame).
    EXPECT_EQ(block[at] | block[at + 1] << 8, c.at(k, 0, 0));
    // With a width of 3, row 1 column 2 is pixel 1 * 3 + 2 = 5 of its frame, hence byte 10. Frames
    // take 12 bytes and start at 6, 18, 30 and 42.
    EXPECT_EQ(block[at + 10] | block[at + 11] << 8, c.at(k, 2, 1));
  }
  const assets::Container back = assets::ReadContainer(block, "t.gad");
  EXPECT_EQ(back.header.width, 3);
  EXPECT_EQ(back.header.height, 2);
  EXPECT_EQ(back.header.frame_count, 4);
  EXPECT_EQ(back.pixels, c.pixels);
}

TEST(Container, RoundTripsThroughAPackedGameFile) {
  testing_support::TempGameFolder folder;
  assets::Container c(20, 20, 224);
  for (std::size_t i = 0; i < c.pixels.size(); i += 7) c.pixels[i] = static_cast<std::uint16_t>(i * 31);
  // The folder is made before saving so that the file has a place to go; loading then asks for it
  // in capitals and must still find it.
  assets::make_game_folder("main");
  assets::SaveContainerFile("main\\puzfont.gad", c);
  const assets::Container back = assets::LoadContainerFile("MAIN\\PUZFONT.GAD");
  EXPECT_EQ(back.pixels, c.pixels);
  EXPECT_EQ(assets::LoadContainerBlock("main\\puzfont.gad"), assets::WriteContainer(c));
}

// The last field is a fragment that the error's detail must contain, so a block refused for the
// wrong reason fails the test too.
struct BadBlock {
  const char* what;
  Bytes block;
  const char* says;
};

class RefusedContainer : public ::testing::TestWithParam<BadBlock> {};

TEST_P(RefusedContainer, IsACorruptDataErrorNamingTheFile) {
  const BadBlock& b = GetParam();
  try {
    assets::CheckContainer(b.block, "Skins\\x\\blocks.gad");
    // Reached only if the check returns normally, which would otherwise let the test pass without
    // examining any error.
    FAIL() << b.what << " was accepted";
  } catch (const assets::CorruptDataError& e) {
    EXPECT_EQ(e.file, "Skins\\x\\blocks.gad");
    EXPECT_NE(e.detail.find(b.says), std::string::npos) << e.detail;
  }
  EXPECT_THROW(assets::ReadContainer(b.block, "x"), assets::CorruptDataError);
}

// The header is taken by value, so the caller's copy keeps its size. The filler is a fixed byte,
// because only the length matters to the check.
Bytes with_pixels(Bytes h, std::size_t bytes) {
  h.resize(h.size() + bytes, 0xAB);
  return h;
}

// A header of 2 x 2 with 3 frames needs 6 + 2 * 2 * 3 * 2 = 30 bytes, and both 29 and 31 are
// refused. The largest header asks for about 5.6 * 10^14 bytes, far beyond 32 bits, so the size
// has to be computed in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RefusedContainer,
    ::testing::Values(BadBlock{"empty", {}, "shorter than its 6-byte header"},
                      BadBlock{"half a header", {4, 0, 4, 0}, "shorter than its 6-byte header"},
                      BadBlock{"no frames", header(4, 4, 0), "0 frames"},
                      BadBlock{"zero width", with_pixels(header(0, 4, 1), 8), "0 x 4"},
                      BadBlock{"zero height", with_pixels(header(4, 0, 1), 8), "4 x 0"},
                      BadBlock{"one byte short", with_pixels(header(2, 2, 3), 23), "need 30 bytes, the file holds 29"},
                      BadBlock{"one byte long", with_pixels(header(2, 2, 3), 25), "need 30 bytes, the file holds 31"},
                      BadBlock{"huge header, small body", with_pixels(header(65535, 65535, 65535), 100),
                               "the file holds 106"}),
    [](const auto& info) {
      std::string n = info.param.what;
      // GoogleTest allows only letters, digits and underscores in these names, and they must be
      // unique within the suite, so spaces and commas are replaced.
      for (char& ch : n)
        if (ch == ' ' || ch == ',') ch = '_';
      return n;
    });

TEST(Container, TheWriterRefusesWhatTheReaderWould) {
  assets::Container c(4, 4, 2);
  // The header still announces 4 * 4 * 2 = 32 pixels but 31 remain. The writer reports this as a
  // bad argument, since the fault lies with the caller and not with a file.
  c.pixels.pop_back();
  EXPECT_THROW(assets::WriteContainer(c), std::invalid_argument);
  EXPECT_THROW(assets::WriteContainer(assets::Container(0, 4, 1)), std::invalid_argument);
  EXPECT_THROW(assets::WriteContainer(assets::Container(4, 4, 0)), std::invalid_argument);
}

TEST(Container, ADamagedPackedFileIsACorruptDataError) {
  testing_support::TempGameFolder folder;
  // A well-packed stream whose content announces more frames than it holds.
  Bytes block = header(8, 8, 2);
  // One frame of 8 x 8 is 128 bytes, giving 134 in all where two frames need 262. Unpacking
  // succeeds, so it is the header check that must refuse it.
  block.resize(6 + 8 * 8 * 2, 0x11);
  folder.write("main/short.gad", assets::PackBytes(block, assets::TOOL_PACK_LIMITS));
  EXPECT_THROW(assets::LoadContainerBlock("main\\short.gad"), assets::CorruptDataError);
  // Not a packed stream at all.
  folder.write("main/noise.gad", std::string("not a container"));
  // A failure to unpack must arrive as the same error type as a bad header, so callers need not
  // handle the codec's own error.
  EXPECT_THROW(assets::LoadContainerFile("main\\noise.gad"), assets::CorruptDataError);
  // Missing: the plain run-time input/output error.
  EXPECT_THROW(assets::LoadContainerFile("main\\missing.gad"), assets::IoError);
}

}  // namespace
