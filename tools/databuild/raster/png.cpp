// stb_image_write behind one function.
#include "tools/databuild/raster/png.h"

#include <stdexcept>

#include "assets/files/game_folder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "stb_image_write.h"

namespace databuild {

// A frame is widened by png_of from 16-bit words to 8-bit triples, encoded in memory by png_bytes
// and passed on by write_png under the given path. Transparency is not carried over: a 0 word
// comes out as black.
std::vector<std::uint8_t> png_bytes(int width, int height, const std::vector<std::uint8_t>& rgb) {
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgb.data(), width * 3, width, height, 3, &length);
  if (png == nullptr) throw std::runtime_error("cannot encode a PNG picture");
  // The bytes are copied out first because the encoder's buffer is released on the next line.
  std::vector<std::uint8_t> bytes(png, png + length);
  STBIW_FREE(png);
  return bytes;
}

std::vector<std::uint8_t> png_of(const Frame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (const std::uint16_t v : frame.pixels) {
    const Rgb c = from_rgb565(v);
    // Adding 0.5 rounds to nearest: level 16 of 31 is 131.6 and becomes 132.
    rgb.push_back(static_cast<std::uint8_t>(c.r * 255 + 0.5f));
    rgb.push_back(static_cast<std::uint8_t>(c.g * 255 + 0.5f));
    rgb.push_back(static_cast<std::uint8_t>(c.b * 255 + 0.5f));
  }
  return png_bytes(frame.width, frame.height, rgb);
}

void write_png(const std::filesystem::path& path, const Frame& frame) { assets::write_os_file_atomic(path, png_of(frame)); }

}  // namespace databuild
