// RGB conversion of surfaces and the PNG encoder (signature, IHDR, one IDAT, IEND).
#include "platform/host/png_capture.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "assets/files/game_folder.h"

namespace dxsystem::host {

namespace {

// Turns pixels of any masked format into 8-bit colour and packs the result as a PNG held in
// memory. surface_to_rgb cuts the area to the surface and passes each pixel through widen once per
// mask; encode_png puts a filter byte before each row, compresses the rows and wraps them in
// chunks. write_png joins that encoder to the atomic file write.
std::uint8_t widen(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = 32 - std::countl_zero(mask) - shift;
  std::uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
  std::uint32_t out = 0;
  for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | v;
  return static_cast<std::uint8_t>(out >> (((8 + bits - 1) / bits) * bits - 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, but the checksum covers the type and the data. That is why
// start is taken after the length is written, and why the checksum is computed before it is
// appended.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

RgbImage surface_to_rgb(const Surface& surface, const Rect& area) {
  const Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, surface.width),
               std::min(area.bottom, surface.height)};
  RgbImage image;
  // An area wholly outside the surface gives a picture of 0 by 0 with no bytes.
  if (r.empty()) return image;
  image.width = r.width();
  image.height = r.height();
  image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
  const std::uint32_t bytes = surface.format.bytes_pp();
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    // The row start is fetched anew for each line, so padding between rows does no harm. x counts
    // from 0 because r.left is already added here.
    const std::uint8_t* p = surface.row(y) + static_cast<std::size_t>(r.left) * bytes;
    for (std::int32_t x = 0; x < image.width; ++x, p += bytes) {
      std::uint32_t v = 0;
      // Pixels are stored low byte first: 00 7C on a 5-5-5 surface becomes 0x7C00, which is full
      // red and widens to 255.
      for (std::uint32_t b = 0; b < bytes; ++b) v |= std::uint32_t{p[b]} << (8 * b);
      image.rgb.push_back(widen(v, surface.format.mask_r));
      image.rgb.push_back(widen(v, surface.format.mask_g));
      image.rgb.push_back(widen(v, surface.format.mask_b));
    }
  }
  return image;
}

std::vector<std::uint8_t> encode_png(const RgbImage& image) {
  std::vector<std::uint8_t> raw;
  const std::size_t row = static_cast<std::size_t>(image.width) * (image.alpha ? 4 : 3);
  // One extra byte per row is for the filter type: a 2 by 2 RGB picture takes (6 + 1) * 2 = 14
  // bytes. The image must hold at least row * height bytes, as the copy below does not check.
  raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
  for (std::int32_t y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), image.rgb.begin() + static_cast<std::ptrdiff_t>(y * row),
               image.rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  // compressBound gives the worst case, so the buffer is large enough for any input. compress2
  // then replaces packed_size with the real length, and the resize drops the unused tail.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    throw std::runtime_error("PNG compression failed");
  packed.resize(packed_size);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(image.width));
  put32(header, static_cast<std::uint32_t>(image.height));
  // 8 bits, RGB (or RGB with alpha), deflate, no filter choice, no interlace
  header.insert(header.end(), {8, static_cast<std::uint8_t>(image.alpha ? 6 : 2), 0, 0, 0});
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  // The end chunk has no data, only a zero length, its type and its checksum.
  chunk(out, "IEND", {});
  return out;
}

void write_png(const std::filesystem::path& path, const RgbImage& image) {
  // Encoding finishes before the write starts, so a failed compression leaves an existing file as
  // it was.
  assets::write_os_file_atomic(path, encode_png(image));
}

}  // namespace dxsystem::host
