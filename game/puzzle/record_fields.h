// The string fields of the puzzle's records (packs, demos): a length byte and a fixed room of
// characters, read and written byte by byte beside the little-endian numbers of byte_order.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "assets/files/byte_order.h"

namespace puzzle {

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

}  // namespace puzzle
