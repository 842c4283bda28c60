// Pictures of surfaces: any surface's pixels as 8-bit RGB, and as a PNG file (8-bit RGB, written
// with zlib, replaced atomically). Used by the headless host's captures of the back buffer and of
// the screen, so tests and tools compare what a player would see, pixel for pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/host/surface.h"

namespace dxsystem::host {

// An 8-bit RGB picture, row by row, 3 bytes a pixel (4 with alpha: R, G, B, A, as icons need).
struct RgbImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgb;
  bool alpha = false;
  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// The area of the surface (cut to it) as RGB; each colour field is widened to 8 bits by repeating
// its top bits, so full intensity is 255 on every format.
RgbImage surface_to_rgb(const Surface& surface, const Rect& area);

std::vector<std::uint8_t> encode_png(const RgbImage& image);
// Writes the picture as a PNG file; failures are IoError like every other file the system writes.
void write_png(const std::filesystem::path& path, const RgbImage& image);

}  // namespace dxsystem::host
