// The 6-bit text that carries binary data through channels meant for text (a URL parameter, a
// plain file): each value 0 … 63 is one character of a 64-character alphabet, which is safe in a
// URL. Demo files use it in groups (three bytes to four values) with 18-bit check sums written as
// three values; the editor's level upload writes a packed stream six bits at a time, least
// significant bit first, between two "$" signs. The game, the editor, the tools and the server
// all read and write these texts through this one module.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/codec/codec.h"

namespace assets {

// Values 0 … 9 are "0" … "9", 10 … 35 "a" … "z", 36 … 61 "A" … "Z", 62 "." and 63 ",".
inline constexpr std::string_view SIX_BIT_ALPHABET =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,";

// What a character outside the alphabet reads as.
inline constexpr std::uint8_t NOT_SIX_BIT = 255;

// The value of a character, NOT_SIX_BIT outside the alphabet.
constexpr std::uint8_t SixBitValue(std::uint8_t ch) {
  if (ch >= '0' && ch <= '9') return static_cast<std::uint8_t>(ch - '0');
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 10);
  if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint8_t>(ch - 'A' + 36);
  if (ch == '.') return 62;
  if (ch == ',') return 63;
  return NOT_SIX_BIT;
}

// The characters of values 0 … 63 (values are kept to their low 6 bits).
std::string SixBitText(std::span<const std::uint8_t> values);
// The values of a text, NOT_SIX_BIT for every character outside the alphabet.
std::vector<std::uint8_t> SixBitValues(std::span<const std::uint8_t> text);

// A group: three bytes p, q, r as four values: p >> 2; (p mod 4)·16 + (q >> 4);
// (q mod 16)·4 + (r >> 6); r mod 64.
void PutSixBitGroup(std::vector<std::uint8_t>& values, std::uint8_t p, std::uint8_t q, std::uint8_t r);
// Four values back into three bytes as the demo reader takes them: a·4 + (b >> 4 & 3);
// b·16 + (c >> 2 & 15); c·64 + (d & 63), each kept to 8 bits. Values outside 0 … 63 (a character
// outside the alphabet) give whatever these masks make of them.
std::array<std::uint8_t, 3> SixBitGroupBytes(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

// 18-bit sums as three values: bits 12 … 17, 6 … 11, 0 … 5.
inline constexpr std::uint32_t SIX_BIT_SUM_MASK = (1u << 18) - 1;
void PutSixBitSum(std::vector<std::uint8_t>& values, std::uint32_t sum);
// The sum three values stand for: a·4096 + b·64 + c.
constexpr std::uint32_t SixBitSum(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return a * 4096u + b * 64u + c; }

// The level text of a packed stream: "$", the stream's bits six at a time (least significant bit
// first, the codec's bit order) as alphabet characters, "$". Every bit the packer wrote is taken,
// the partly filled last byte's as well (a last group reaching past them takes zero bits).
std::string LevelText(const PackCursor& packed);
// The same for `bit_count` bits of any byte stream.
std::string LevelText(std::span<const std::uint8_t> stream, std::uint64_t bit_count);
// The packed stream a level text carries: its values' bits in order, least significant first,
// the last byte completed with zero bits. Nothing, with a reason in `why` when given, for a text
// that does not begin and end with "$" or holds anything but alphabet characters between them.
std::optional<std::vector<std::uint8_t>> LevelTextStream(std::string_view text, std::string* why = nullptr);

}  // namespace assets
