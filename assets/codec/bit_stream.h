// Bit cursors over byte buffers, least significant bit first: the first bit of a stream is bit 0
// of byte 0. The reader never touches memory outside its input: bits past the end read as 0 and
// `overrun` tells the caller that the stream was shorter than its fields.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace assets::codec_detail {

inline std::uint64_t load_le64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> in) : data_(in.data()), size_(in.size()) {}

  // The next 57 or more bits, the first one in bit 0.
  std::uint64_t peek() const {
    const std::size_t byte = static_cast<std::size_t>(bit_ >> 3);
    std::uint64_t v = 0;
    if (byte + 8 <= size_) {
      v = load_le64(data_ + byte);
    } else {
      for (std::size_t i = 0; byte + i < size_ && i < 8; ++i) v |= std::uint64_t(data_[byte + i]) << (8 * i);
    }
    return v >> (bit_ & 7);
  }
  // Reads a field of 0 to 32 bits.
  std::uint32_t get(int width) {
    if (width == 0) return 0;
    const std::uint32_t v = static_cast<std::uint32_t>(peek() & ((std::uint64_t(1) << width) - 1));
    bit_ += static_cast<std::uint64_t>(width);
    return v;
  }
  void skip(int width) { bit_ += static_cast<std::uint64_t>(width); }
  std::uint64_t position() const { return bit_; }
  std::uint64_t bits_left() const { return overrun() ? 0 : std::uint64_t(size_) * 8 - bit_; }
  bool overrun() const { return bit_ > std::uint64_t(size_) * 8; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::uint64_t bit_ = 0;
};

// Writes into a zero-filled buffer that the caller sized for every bit it will write.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}
  void put(std::uint32_t value, int width) {
    if (width == 0) return;
    acc_ |= (std::uint64_t(value) & ((std::uint64_t(1) << width) - 1)) << pending_;
    pending_ += width;
    while (pending_ >= 8) {
      out_[bytes_++] = static_cast<std::uint8_t>(acc_);
      acc_ >>= 8;
      pending_ -= 8;
    }
  }
  // Bytes in order, 8 bits each: four at a time, since a field of 32 bits carries them in the
  // same order.
  void put_bytes(const std::uint8_t* bytes, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      std::uint32_t v;
      std::memcpy(&v, bytes + i, 4);
      if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
      put(v, 32);
    }
    for (; i < n; ++i) put(bytes[i], 8);
  }
  void finish() {
    if (pending_ > 0) out_[bytes_] = static_cast<std::uint8_t>(acc_);
  }

 private:
  std::uint8_t* out_;
  std::size_t bytes_ = 0;
  std::uint64_t acc_ = 0;
  int pending_ = 0;
};

}  // namespace assets::codec_detail
