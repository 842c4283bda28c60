// The graphics container format (".gad"): a run of equally sized frames of 16-bit RGB565 pixels
// behind a three-word header, stored packed. This module owns the layout of the unpacked block:
// the checks a block must pass before anything indexes into it (the blocks come from skin folders
// that other people write), the typed view the game draws from, and the writer the data builder
// makes every container with, so that reader and writer cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "assets/codec/codec.h"

namespace assets {

inline constexpr std::size_t CONTAINER_HEADER_SIZE = 6;

// The pixel value that is transparent in every game image (the colour key).
inline constexpr std::uint16_t TRANSPARENT_PIXEL = 0;

// The largest unpacked container a reader accepts: far above the 800 x 600 background, far below
// what a damaged length field could ask for.
inline constexpr std::size_t CONTAINER_UNPACK_LIMIT = 16u << 20;

struct ContainerHeader {
  std::uint16_t width = 0;        // frame width in pixels
  std::uint16_t height = 0;       // frame height in pixels
  std::uint16_t frame_count = 0;  // frames, numbered 0 .. count - 1 in file order

  std::size_t frame_pixels() const { return std::size_t{width} * height; }
  std::size_t frame_bytes() const { return frame_pixels() * 2; }
  // The exact size of an unpacked block with this header.
  std::size_t block_size() const { return CONTAINER_HEADER_SIZE + frame_bytes() * frame_count; }
  // Where frame k starts inside the block.
  std::size_t frame_offset(std::size_t k) const { return CONTAINER_HEADER_SIZE + k * frame_bytes(); }
};

// A container decoded into memory: the header and every pixel, frame 0 first, each frame row by
// row from the top, each row left to right.
struct Container {
  ContainerHeader header;
  std::vector<std::uint16_t> pixels;

  Container() = default;
  // A container of `frame_count` frames, every pixel transparent.
  Container(std::uint16_t width, std::uint16_t height, std::uint16_t frame_count);

  std::span<std::uint16_t> frame(std::size_t k);
  std::span<const std::uint16_t> frame(std::size_t k) const;
  std::uint16_t& at(std::size_t k, std::size_t x, std::size_t y);
  std::uint16_t at(std::size_t k, std::size_t x, std::size_t y) const;
};

// Checks an unpacked block and returns its header. A block is usable when its width, height and
// frame count are all at least 1 and its length is exactly the header plus the frames it
// announces; anything else is refused with CorruptDataError naming `file` and saying what does
// not fit. After this check every frame offset of the header lies inside the block.
ContainerHeader CheckContainer(std::span<const std::uint8_t> block, std::string_view file);

// The pixel `i` (0-based, counting over all frames) of a checked block.
inline std::uint16_t ContainerPixel(std::span<const std::uint8_t> block, std::size_t i) {
  const std::size_t at = CONTAINER_HEADER_SIZE + 2 * i;
  return static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
}

// Checks and decodes an unpacked block.
Container ReadContainer(std::span<const std::uint8_t> block, std::string_view file);

// The unpacked block of a container. Throws std::invalid_argument when the pixel count does not
// match the header or a dimension is 0, so that no writer can produce a block the reader refuses.
std::vector<std::uint8_t> WriteContainer(const Container& container);

// The packed file of a game-folder container: read, unpack and check (IoError, CorruptDataError).
std::vector<std::uint8_t> LoadContainerBlock(std::string_view name);
Container LoadContainerFile(std::string_view name);

// Packs a container and replaces the game-folder file atomically.
void SaveContainerFile(std::string_view name, const Container& container,
                       const PackLimits& limits = TOOL_PACK_LIMITS);

}  // namespace assets
