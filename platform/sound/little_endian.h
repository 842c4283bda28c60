// Little-endian fields of the sound files (effect WAV headers, music pieces, music samples), read
// at explicit offsets of a byte span whose length the caller has already checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dxsystem {

inline std::uint16_t le_u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t le_u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline std::int32_t le_i32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(le_u32(b, at));
}

}  // namespace dxsystem
