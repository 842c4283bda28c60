// Fuzz target for the graphics container reader: any bytes as a packed container file and as an
// unpacked block. A block is refused or decoded, and a decoded one writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/files/io_error.h"
#include "assets/images/container.h"

namespace {

void check_block(std::span<const std::uint8_t> block) {
  try {
    const assets::Container c = assets::ReadContainer(block, "fuzz.gad");
    const std::vector<std::uint8_t> back = assets::WriteContainer(c);
    if (back.size() != block.size() || !std::equal(back.begin(), back.end(), block.begin())) std::abort();
  } catch (const assets::CorruptDataError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  check_block(input);
  try {
    check_block(assets::UnpackBuffer(input, 1u << 20));
  } catch (const assets::CodecError&) {
  }
  return 0;
}
