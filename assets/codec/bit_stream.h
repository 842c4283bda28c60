// Bit cursors over byte buffers, least significant bit first: the first bit of a stream is bit 0
// of byte 0. The reader never touches memory outside its input: bits past the end read as 0 and
// `overrun` tells the caller that the stream was shorter than its fields.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace assets::codec_detail {

inline std::uint64_t load_le64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

inline void store_le64(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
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

// The token loop's reader: the next 56 or more stream bits in a register, refilled eight bytes at
// a time, so that reading a field costs no memory access. Like BitReader it never reads outside
// its input (bits past the end are 0) and tells an overrun afterwards.
class BitBuffer {
 public:
  BitBuffer(std::span<const std::uint8_t> in, std::uint64_t bit) : data_(in.data()), size_(in.size()) {
    reposition(bit);
  }

  // At least 56 valid bits, the next one in bit 0.
  std::uint64_t peek() {
    if (count_ < 56) refill();
    return bits_;
  }
  // Drops n bits that peek showed (n <= 56).
  void skip(unsigned n) {
    bits_ >>= n;
    count_ -= n;
  }
  // A field of 0 to 32 bits.
  std::uint32_t get(unsigned width) {
    const std::uint32_t v = static_cast<std::uint32_t>(peek() & ((std::uint64_t(1) << width) - 1));
    skip(width);
    return v;
  }
  std::uint64_t position() const { return 8 * static_cast<std::uint64_t>(next_) - count_; }
  // Whether n more bits lie inside the input.
  bool holds(std::uint64_t n) const { return position() + n <= std::uint64_t(size_) * 8; }
  bool overrun() const { return position() > std::uint64_t(size_) * 8; }

  // Passes over n bytes of 8 bits each (their bits must lie inside the input).
  void skip_bytes(std::size_t n) { reposition(position() + 8 * static_cast<std::uint64_t>(n)); }

 private:
  void reposition(std::uint64_t bit) {
    next_ = static_cast<std::size_t>(bit >> 3);
    bits_ = 0;
    count_ = 0;
    refill();
    skip(static_cast<unsigned>(bit & 7));
  }
  void refill() {
    if (next_ + 8 <= size_) {
      // Whole bytes up to 63 bits; the top bits of the last byte loaded come again next time.
      bits_ |= load_le64(data_ + next_) << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    for (; count_ <= 56; count_ += 8, ++next_)
      if (next_ < size_) bits_ |= std::uint64_t(data_[next_]) << count_;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;  // the next byte to load
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;  // valid bits in bits_
};

// Copies n bytes of 8 bits each that start at bit `bit` of `in` (all inside it). They lie whole
// in the input only on a byte boundary; otherwise each one joins the top bits of one input byte
// with the low bits of the next, eight at a time.
inline void copy_bit_bytes(const std::uint8_t* in, std::uint64_t bit, std::uint8_t* out, std::size_t n) {
  in += bit >> 3;
  const unsigned shift = static_cast<unsigned>(bit & 7);
  if (shift == 0) {
    std::memcpy(out, in, n);
    return;
  }
  // n whole bytes from a shifted cursor span n + 1 input bytes.
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((in[i] >> shift) | (in[i + 1] << (8 - shift)));
    return;
  }
  const auto eight = [&](std::size_t i) {
    store_le64(out + i, (load_le64(in + i) >> shift) | (std::uint64_t(in[i + 8]) << (64 - shift)));
  };
  for (std::size_t i = 0; i + 8 < n; i += 8) eight(i);
  eight(n - 8);  // the last eight, overlapping what is done
}

#if defined(__SSE2__)
// As copy_bit_bytes, for a caller that knows COPY_SLACK + 1 more input bytes and COPY_SLACK more
// output bytes to be there: it moves whole groups of sixteen, the first four without a test, as
// most runs are that short and a loop's end is a guess.
inline constexpr std::size_t COPY_SLACK = 64;
inline void copy_bit_bytes_over(const std::uint8_t* in, std::uint64_t bit, std::uint8_t* out, std::size_t n) {
  in += bit >> 3;
  const __m128i count = _mm_cvtsi32_si128(static_cast<int>(bit & 7));
  // Shifted as 16-bit lanes, a lane's low byte is the output byte at its own position; the lanes
  // one byte further on give the bytes in between.
  const __m128i low = _mm_set1_epi16(0x00FF);
  const auto sixteen = [&](std::size_t i) {
    const __m128i even = _mm_srl_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), count);
    const __m128i odd = _mm_srl_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1)), count);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_and_si128(even, low), _mm_slli_epi16(odd, 8)));
  };
  sixteen(0);
  sixteen(16);
  sixteen(32);
  sixteen(48);
  for (std::size_t i = 64; i < n; i += 16) sixteen(i);
}
#endif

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
