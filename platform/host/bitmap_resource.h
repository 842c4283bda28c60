// Picture and icon resources: what the system was designed to build into its programs as Windows
// bitmaps ("MAIN", "MAIN_R", "COMMUN_R", the icons "TSC" and "TUMBLIX") and load by name. Here
// they are files of the game folder, "res\NAME.bmp", made by the data builder, and this is their
// one reader: uncompressed 24- and 32-bit Windows bitmaps (the info header or its V4 / V5
// successors, rows bottom-up or top-down, 32-bit pixels with or without an alpha mask).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dxsystem::host {

// A decoded picture: 0xAARRGGBB pixels, the top row first (alpha 255 where the file has none).
struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The largest picture side and file the reader takes: far above any resource of the system.
inline constexpr std::int32_t BITMAP_MAX_SIDE = 4096;
inline constexpr std::size_t BITMAP_FILE_LIMIT = 64u << 20;

// Decodes a bitmap file's bytes; throws assets::CorruptDataError naming `file` when they are not
// a bitmap this reader takes (every field is checked against the bytes there are).
Bitmap decode_bitmap(std::span<const std::uint8_t> bytes, std::string_view file);

// The game-folder name of a resource: "res\" + name + ".bmp".
std::string bitmap_resource_file(std::string_view name);

// Reads and decodes a resource; a missing, unreadable or damaged file throws the run-time
// input/output error (assets::IoError) naming it.
Bitmap load_bitmap_resource(std::string_view name);

}  // namespace dxsystem::host
