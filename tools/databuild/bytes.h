// Little-endian byte writing for the files the builder makes, field by field.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace databuild {

struct Bytes {
  std::vector<std::uint8_t> data;

  void u8(std::uint32_t v) { data.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void text(std::string_view s) { data.insert(data.end(), s.begin(), s.end()); }
  // A short string in a field of 1 + max bytes: length byte, characters, zero padding. Longer
  // text is a builder fault, refused by the caller's checks before it gets here.
  void short_string(std::string_view s, std::size_t max);
  void zeros(std::size_t n) { data.insert(data.end(), n, 0); }
  void reserve(std::size_t n) { data.reserve(n); }
};

}  // namespace databuild
