// The bitmap reader: every field is checked against the bytes there are before it is used.
#include "platform/host/bitmap_resource.h"

#include "assets/files/byte_order.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"

namespace dxsystem::host {

namespace {

// Turns the bytes of a bitmap file into rows of 0xAARRGGBB pixels, top row first. Loading builds
// the resource's path, reads the file under a size limit and hands both to the decoder. The
// decoder checks header, dimensions, pixel format, masks and pixel extent in that order, and
// allocates the output only afterwards. A failed check throws, so each later step relies on the
// ones before it.
constexpr std::size_t FILE_HEADER = 14;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

[[noreturn]] void refuse(std::string_view file, const std::string& why) {
  throw assets::CorruptDataError("read bitmap", std::string(file), why);
}

}  // namespace

Bitmap decode_bitmap(std::span<const std::uint8_t> b, std::string_view file) {
  // The 54 bytes required here cover all the fixed-offset reads down to the compression field at
  // bytes 30 to 33.
  if (b.size() < FILE_HEADER + 40 || b[0] != 'B' || b[1] != 'M') refuse(file, "not a Windows bitmap");
  const std::uint32_t data_offset = assets::get_u32(b, 10);
  const std::uint32_t header_size = assets::get_u32(b, 14);
  if (header_size != 40 && header_size != 52 && header_size != 56 && header_size != 108 && header_size != 124)
    refuse(file, "unknown bitmap header of " + std::to_string(header_size) + " bytes");
  if (FILE_HEADER + header_size > b.size()) refuse(file, "bitmap header cut short");
  const auto width = static_cast<std::int32_t>(assets::get_u32(b, 18));
  const auto raw_height = static_cast<std::int32_t>(assets::get_u32(b, 22));
  const std::uint16_t planes = assets::get_u16(b, 26);
  const std::uint16_t bits = assets::get_u16(b, 28);
  const std::uint32_t compression = assets::get_u32(b, 30);
  // The lower bound on the height also keeps the negation below from overflowing, as it would for
  // the smallest 32-bit value.
  if (width <= 0 || width > BITMAP_MAX_SIDE || raw_height == 0 || raw_height < -BITMAP_MAX_SIDE ||
      raw_height > BITMAP_MAX_SIDE)
    refuse(file, "bitmap size out of range");
  if (planes != 1 || (bits != 24 && bits != 32)) refuse(file, "only 24- and 32-bit bitmaps are read");
  const bool top_down = raw_height < 0;
  const std::int32_t height = top_down ? -raw_height : raw_height;

  // 32-bit pixels are B, G, R and an alpha byte (or an unused one); other channel masks are refused.
  bool alpha = false;
  // A 24-bit file with channel masks misses this branch and is refused by the next one.
  if (compression == BI_BITFIELDS && bits == 32) {
    // The masks follow a plain info header, and sit inside the larger headers.
    const std::size_t masks = FILE_HEADER + 40;
    if (masks + 12 > b.size()) refuse(file, "bitmap masks cut short");
    if (assets::get_u32(b, masks) != 0x00FF0000 || assets::get_u32(b, masks + 4) != 0x0000FF00 ||
        assets::get_u32(b, masks + 8) != 0x000000FF)
      refuse(file, "unsupported bitmap channel masks");
    // The fourth mask ends at byte 70, which is 14 + 56, so the header length check has already
    // covered it.
    if (header_size >= 56) {
      const std::uint32_t alpha_mask = assets::get_u32(b, masks + 12);
      if (alpha_mask != 0 && alpha_mask != 0xFF000000) refuse(file, "unsupported bitmap alpha mask");
      alpha = alpha_mask != 0;
    }
  } else if (compression != BI_RGB) {
    refuse(file, "compressed bitmaps are not read");
  }

  const std::size_t bytes_pp = bits / 8u;
  // Rows are padded to a multiple of four bytes: three 24-bit pixels take 9 bytes and occupy 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * bytes_pp + 3) & ~std::size_t{3};
  // The offset is compared with the size first, because the unsigned subtraction would wrap if it
  // were larger.
  if (data_offset < FILE_HEADER + header_size || data_offset > b.size() ||
      stride * static_cast<std::size_t>(height) > b.size() - data_offset)
    refuse(file, "bitmap pixels cut short");

  Bitmap out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    // In a bottom-up file of height 3, output row 0 comes from file row 2.
    const std::int32_t file_row = top_down ? y : height - 1 - y;
    const std::size_t row = data_offset + static_cast<std::size_t>(file_row) * stride;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t p = row + static_cast<std::size_t>(x) * bytes_pp;
      // Without an alpha mask the fourth byte is ignored and the pixel becomes opaque.
      const std::uint32_t a = alpha ? b[p + 3] : 0xFFu;
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          a << 24 | std::uint32_t{b[p + 2]} << 16 | std::uint32_t{b[p + 1]} << 8 | b[p];
    }
  }
  return out;
}

std::string bitmap_resource_file(std::string_view name) { return "res\\" + std::string(name) + ".bmp"; }

Bitmap load_bitmap_resource(std::string_view name) {
  const std::string file = bitmap_resource_file(name);
  return decode_bitmap(assets::read_game_file(file, BITMAP_FILE_LIMIT), file);
}

}  // namespace dxsystem::host
