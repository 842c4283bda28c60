// PNG encoding of pictures to look at (contact sheets, review screens, the manual's pictures);
// never pictures the game itself reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/databuild/raster/canvas.h"

namespace databuild {

// Rows of 8-bit RGB triples.
std::vector<std::uint8_t> png_bytes(int width, int height, const std::vector<std::uint8_t>& rgb);
std::vector<std::uint8_t> png_of(const Frame& frame);
void write_png(const std::filesystem::path& path, const Frame& frame);

}  // namespace databuild
