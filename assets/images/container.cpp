// The graphics container block: checks, decoding and writing (see container.h).
#include "assets/images/container.h"

#include <stdexcept>
#include <string>

#include "assets/files/byte_order.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"

namespace assets {
namespace {

// Moves runs of 16-bit frames between packed game-folder files and memory. Loading unpacks under a
// size limit and passes CheckContainer before a pixel is decoded; saving builds the block, packs
// it and then writes the file. Bad input blocks end here as CorruptDataError, while an
// inconsistent Container given to the writer raises std::invalid_argument.
[[noreturn]] void refuse(std::string_view file, const std::string& why) {
  throw CorruptDataError("read", std::string(file), "not a usable graphics container: " + why);
}

}  // namespace

Container::Container(std::uint16_t width, std::uint16_t height, std::uint16_t frame_count)
    : header{width, height, frame_count},
      pixels(header.frame_pixels() * frame_count, TRANSPARENT_PIXEL) {}

// The span points into pixels, so resizing that vector invalidates it. k must be below
// frame_count: with frames of 2 x 3 pixels, frame 2 covers pixels 12 to 17.
std::span<std::uint16_t> Container::frame(std::size_t k) {
  return std::span<std::uint16_t>(pixels).subspan(k * header.frame_pixels(), header.frame_pixels());
}

std::span<const std::uint16_t> Container::frame(std::size_t k) const {
  return std::span<const std::uint16_t>(pixels).subspan(k * header.frame_pixels(),
                                                        header.frame_pixels());
}

// Only the flat index is range-checked, so the caller keeps x below the width: at width 4, x = 5
// in row 0 is the same pixel as x = 1 in row 1.
std::uint16_t& Container::at(std::size_t k, std::size_t x, std::size_t y) {
  return pixels.at(k * header.frame_pixels() + y * header.width + x);
}

std::uint16_t Container::at(std::size_t k, std::size_t x, std::size_t y) const {
  return pixels.at(k * header.frame_pixels() + y * header.width + x);
}

ContainerHeader CheckContainer(std::span<const std::uint8_t> block, std::string_view file) {
  if (block.size() < CONTAINER_HEADER_SIZE)
    refuse(file, std::to_string(block.size()) + " bytes, shorter than its 6-byte header");
  ContainerHeader h{get_u16(block, 0), get_u16(block, 2), get_u16(block, 4)};
  // A zero here would make the announced size just the 6 header bytes, and a bare header would
  // pass the length comparison below.
  if (h.width == 0 || h.height == 0 || h.frame_count == 0)
    refuse(file, "frames of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                     " pixels, " + std::to_string(h.frame_count) + " frames");
  // 65535^3 * 2 + 6 fits 64 bits, so the size cannot wrap.
  if (h.block_size() != block.size())
    refuse(file, std::to_string(h.frame_count) + " frames of " + std::to_string(h.width) + " x " +
                     std::to_string(h.height) + " pixels need " + std::to_string(h.block_size()) +
                     " bytes, the file holds " + std::to_string(block.size()));
  return h;
}

Container ReadContainer(std::span<const std::uint8_t> block, std::string_view file) {
  Container c;
  // The check comes before the resize, so the pixel count is bounded by bytes that are really
  // present, and ContainerPixel, which checks no bounds, stays inside the block.
  c.header = CheckContainer(block, file);
  const std::size_t n = c.header.frame_pixels() * c.header.frame_count;
  c.pixels.resize(n);
  for (std::size_t i = 0; i < n; ++i) c.pixels[i] = ContainerPixel(block, i);
  return c;
}

std::vector<std::uint8_t> WriteContainer(const Container& c) {
  const ContainerHeader& h = c.header;
  if (h.width == 0 || h.height == 0 || h.frame_count == 0)
    throw std::invalid_argument("a graphics container needs at least one frame of 1 x 1 pixels");
  // Both members are public and can drift apart; a surplus of pixels would otherwise be written
  // past the end of the block sized from the header.
  if (c.pixels.size() != h.frame_pixels() * h.frame_count)
    throw std::invalid_argument("graphics container: " + std::to_string(c.pixels.size()) +
                                " pixels for " + std::to_string(h.frame_count) + " frames of " +
                                std::to_string(h.width) + " x " + std::to_string(h.height));
  std::vector<std::uint8_t> block(h.block_size());
  put_u16(block, 0, h.width);
  put_u16(block, 2, h.height);
  put_u16(block, 4, h.frame_count);
  for (std::size_t i = 0; i < c.pixels.size(); ++i)
    put_u16(block, CONTAINER_HEADER_SIZE + 2 * i, c.pixels[i]);
  return block;
}

std::vector<std::uint8_t> LoadContainerBlock(std::string_view name) {
  std::vector<std::uint8_t> block = LoadPackedFile(name, CONTAINER_UNPACK_LIMIT);
  // Called for its exception alone; the caller gets the raw block, header included, with nothing
  // decoded.
  CheckContainer(block, name);
  return block;
}

Container LoadContainerFile(std::string_view name) {
  return ReadContainer(LoadPackedFile(name, CONTAINER_UNPACK_LIMIT), name);
}

void SaveContainerFile(std::string_view name, const Container& container, const PackLimits& limits) {
  // Building and packing finish before the file is touched, so a refused container leaves the
  // existing one as it was.
  const std::vector<std::uint8_t> packed = PackBytes(WriteContainer(container), limits);
  write_game_file(name, packed);
}

}  // namespace assets
