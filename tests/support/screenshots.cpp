// Expected screenshots (see screenshots.h).
#include "tests/support/screenshots.h"

#include <zlib.h>

#include <cstdlib>
#include <string>

#include "assets/files/game_folder.h"

namespace testing_support {

namespace {

// Compares a picture with its expected PNG, or writes that PNG when the environment asks for it.
// MatchesScreenshot looks at the environment first, then at whether the expected file exists, then
// decodes it with ReadPng and compares sizes before pixels. A missing file, another size or a
// differing pixel leaves the picture in the working folder; a file ReadPng refuses does not.
// ReadPng gathers the IDAT data, inflates it in one go and drops the filter byte of each row.
// Callers of be32 must make sure that four bytes are there to read.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

bool updating() {
  const char* v = std::getenv("TUMBLIX_UPDATE_SCREENSHOTS");
  return v != nullptr && std::string(v) == "1";
}

}  // namespace

std::optional<dxsystem::host::RgbImage> ReadPng(const std::vector<std::uint8_t>& file) {
  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, file.begin())) return std::nullopt;
  dxsystem::host::RgbImage image;
  std::vector<std::uint8_t> packed;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = be32(file, at);
    // Cannot wrap, as the loop condition leaves at least 12 bytes: four each for length, type and
    // check sum.
    if (length > file.size() - at - 12) return std::nullopt;
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
    if (type == "IHDR") {
      if (length != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0) return std::nullopt;
      image.width = static_cast<std::int32_t>(be32(file, at + 8));
      image.height = static_cast<std::int32_t>(be32(file, at + 12));
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Sizes above the signed range turn negative in the casts and stop here; the upper bound keeps
  // the buffer below to about 50 MB.
  if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096) return std::nullopt;
  const std::size_t row = static_cast<std::size_t>(image.width) * 3;
  std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(image.height));
  uLongf size = static_cast<uLongf>(raw.size());
  // size goes in as the buffer's capacity and comes back as the bytes written, so data short of
  // the full rows is refused too.
  if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != raw.size())
    return std::nullopt;
  for (std::int32_t y = 0; y < image.height; ++y) {
    const auto line = raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * (row + 1));
    if (*line != 0) return std::nullopt;
    image.rgb.insert(image.rgb.end(), line + 1, line + 1 + static_cast<std::ptrdiff_t>(row));
  }
  return image;
}

::testing::AssertionResult MatchesScreenshot(const dxsystem::host::RgbImage& picture,
                                             const std::filesystem::path& expected) {
  if (updating()) {
    dxsystem::host::write_png(expected, picture);
    return ::testing::AssertionSuccess() << "wrote " << expected;
  }
  // Only the stem is used, so shots/menu.png gives menu.actual.png in the working folder.
  const std::filesystem::path actual = expected.stem().string() + ".actual.png";
  if (!std::filesystem::exists(expected)) {
    dxsystem::host::write_png(actual, picture);
    return ::testing::AssertionFailure() << expected << " is missing (the picture is in " << actual
                                         << "; TUMBLIX_UPDATE_SCREENSHOTS=1 writes it)";
  }
  const auto wanted = ReadPng(assets::read_os_file(expected));
  if (!wanted) return ::testing::AssertionFailure() << expected << " is not a PNG file of the captures' kind";
  // The pixel loop walks both buffers by the picture's size, so unequal sizes must leave before
  // it.
  if (wanted->width != picture.width || wanted->height != picture.height) {
    dxsystem::host::write_png(actual, picture);
    return ::testing::AssertionFailure() << expected << " is " << wanted->width << " x " << wanted->height
                                         << ", the picture " << picture.width << " x " << picture.height;
  }
  std::size_t differing = 0, first = 0;
  // The increment sits behind the comparison, so it counts only differing pixels, and `first`
  // keeps the index of the first one: 805 in a picture 800 wide is reported as (5, 1).
  for (std::size_t p = 0; p < picture.rgb.size(); p += 3)
    if (!std::equal(picture.rgb.begin() + static_cast<std::ptrdiff_t>(p), picture.rgb.begin() + static_cast<std::ptrdiff_t>(p + 3),
                    wanted->rgb.begin() + static_cast<std::ptrdiff_t>(p)) &&
        differing++ == 0)
      first = p / 3;
  if (differing == 0) return ::testing::AssertionSuccess();
  dxsystem::host::write_png(actual, picture);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << expected << ", the first at ("
                                       << first % static_cast<std::size_t>(picture.width) << ", "
                                       << first / static_cast<std::size_t>(picture.width) << "); the picture is in "
                                       << std::filesystem::absolute(actual);
}

}  // namespace testing_support
