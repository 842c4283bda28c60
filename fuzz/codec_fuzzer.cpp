// Fuzz target for the codec: any bytes as a packed stream (must be refused or unpack within the
// limit), and any bytes packed and unpacked again (must come back unchanged).
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "assets/codec/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  try {
    const auto out = assets::UnpackBuffer(input, 1u << 20);
    if (out.size() > (1u << 20)) std::abort();
  } catch (const assets::CodecError&) {
  }
  if (size > 0 && size <= 1u << 16) {
    const auto packed = assets::PackBytes(input, assets::TOOL_PACK_LIMITS);
    const auto back = assets::UnpackBuffer(packed, size);
    if (back.size() != size || !std::equal(back.begin(), back.end(), data)) std::abort();
  }
  return 0;
}
