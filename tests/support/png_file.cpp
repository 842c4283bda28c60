// The PNG reader: signature, chunks with their check sums, IHDR and the inflated IDAT rows.
#include "tests/support/png_file.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace testing_support {

// Decodes a PNG held in memory into tightly packed RGB bytes, throwing std::runtime_error at the
// first thing it cannot accept. One pass over the chunks checks each one's sum, takes the
// picture's size and format from IHDR and joins the IDAT pieces, which form a single zlib stream.
// Only after that pass is the stream inflated, and the filter byte leading each row is checked and
// dropped.
PngImage DecodePng(std::span<const std::uint8_t> file) {
  static constexpr std::uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, file.begin()))
    throw std::runtime_error("not a PNG file");
  const auto be32 = [&](std::size_t at) {
    return (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) | (std::uint32_t{file[at + 2]} << 8) |
           file[at + 3];
  };
  PngImage out;
  std::vector<std::uint8_t> idat;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t len = be32(at);
    // The loop condition keeps this subtraction from wrapping, and a length that passes keeps the
    // reads below inside the file.
    if (len > file.size() - at - 12) throw std::runtime_error("PNG chunk past the file's end");
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (crc32(0, file.data() + at + 4, len + 4) != be32(at + 8 + len)) throw std::runtime_error("PNG chunk " + type + ": bad sum");
    if (type == "IHDR" && len >= 13) {
      out.width = be32(at + 8);
      out.height = be32(at + 12);
      out.depth = file[at + 16];
      out.colour = file[at + 17];
    } else if (type == "IDAT") {
      idat.insert(idat.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  file.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
    }
    at += 12 + len;
  }
  // Both fields stay 0 when no IHDR was taken, so such a file stops here too.
  if (out.depth != 8 || out.colour != 2) throw std::runtime_error("PNG is not 8-bit RGB");
  // Each row has its filter byte first: a width of 2 gives 7 bytes.
  const std::size_t row = std::size_t{out.width} * 3 + 1;
  std::vector<std::uint8_t> raw(row * out.height);
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || size != raw.size())
    throw std::runtime_error("PNG data does not inflate to its rows");
  out.rgb.reserve(raw.size() - out.height);
  for (std::uint32_t y = 0; y < out.height; ++y) {
    if (raw[y * row] != 0) throw std::runtime_error("PNG row with a filter");
    out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                   raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  return out;
}

}  // namespace testing_support
