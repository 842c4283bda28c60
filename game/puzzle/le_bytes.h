// Little-endian field access for the puzzle's records (packs, demos): every field is read and
// written byte by byte, so the stored layout never depends on the host's struct layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace puzzle::le {

inline std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline void put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A length byte and `room` characters.
template <class S>
void get_string(std::span<const std::uint8_t> b, std::size_t at, S& s) {
  s.length = b[at];
  for (std::size_t i = 0; i < s.chars.size(); ++i) s.chars[i] = static_cast<char>(b[at + 1 + i]);
}
template <class S>
void put_string(std::span<std::uint8_t> b, std::size_t at, const S& s) {
  b[at] = s.length;
  for (std::size_t i = 0; i < s.chars.size(); ++i) b[at + 1 + i] = static_cast<std::uint8_t>(s.chars[i]);
}

}  // namespace puzzle::le
