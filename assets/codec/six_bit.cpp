// The 6-bit alphabet, groups, sums and the level text.
#include "assets/codec/six_bit.h"

#include "assets/codec/bit_stream.h"

namespace assets {

std::string SixBitText(std::span<const std::uint8_t> values) {
  std::string text(values.size(), ' ');
  // The mask keeps the index inside the 64 characters, so NOT_SIX_BIT (255) comes out as value 63,
  // a ",".
  for (std::size_t i = 0; i < values.size(); ++i) text[i] = SIX_BIT_ALPHABET[values[i] & 63];
  return text;
}

std::vector<std::uint8_t> SixBitValues(std::span<const std::uint8_t> text) {
  std::vector<std::uint8_t> values(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) values[i] = SixBitValue(text[i]);
  return values;
}

// Bytes 1, 2, 3 become the values 0, 16, 8, 3, and SixBitGroupBytes turns these back into 1, 2, 3.
void PutSixBitGroup(std::vector<std::uint8_t>& values, std::uint8_t p, std::uint8_t q, std::uint8_t r) {
  values.push_back(static_cast<std::uint8_t>(p >> 2));
  values.push_back(static_cast<std::uint8_t>((p % 4) * 16 + (q >> 4)));
  values.push_back(static_cast<std::uint8_t>((q % 16) * 4 + (r >> 6)));
  values.push_back(static_cast<std::uint8_t>(r % 64));
}

std::array<std::uint8_t, 3> SixBitGroupBytes(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // The casts drop what the multiplications push above bit 7: with b = 16, b * 16 is 256 and adds
  // nothing to the second byte.
  return {static_cast<std::uint8_t>(a * 4 + ((b >> 4) & 3)), static_cast<std::uint8_t>(b * 16 + ((c >> 2) & 15)),
          static_cast<std::uint8_t>(c * 64 + (d & 63))};
}

// Bits from 18 up are dropped; a sum of 4161 gives 1, 1, 1.
void PutSixBitSum(std::vector<std::uint8_t>& values, std::uint32_t sum) {
  values.push_back(static_cast<std::uint8_t>((sum >> 12) & 63));
  values.push_back(static_cast<std::uint8_t>((sum >> 6) & 63));
  values.push_back(static_cast<std::uint8_t>(sum & 63));
}

std::string LevelText(const PackCursor& packed) {
  return LevelText(packed.buffer, 8ull * packed.byte_index + packed.bit_index);
}

std::string LevelText(std::span<const std::uint8_t> stream, std::uint64_t bit_count) {
  codec_detail::BitReader in(stream);
  std::string text = "$";
  // Room for both signs and a partial last group: 19 bits make four characters, and 19 / 6 + 3 is
  // 6.
  text.reserve(static_cast<std::size_t>(bit_count / 6 + 3));
  while (in.position() < bit_count) text += SIX_BIT_ALPHABET[in.get(6)];
  return text + "$";
}

std::optional<std::vector<std::uint8_t>> LevelTextStream(std::string_view text, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::vector<std::uint8_t>> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The size test comes first because front and back need a non-empty text, and a lone "$" would
  // pass as both signs. "$$" is accepted and gives an empty stream.
  if (text.size() < 2 || text.front() != '$' || text.back() != '$')
    return refuse("a level text begins and ends with \"$\"");
  const std::string_view body = text.substr(1, text.size() - 2);
  std::vector<std::uint8_t> stream((body.size() * 6 + 7) / 8 + 1, 0);
  codec_detail::BitWriter out(stream.data());
  for (const char ch : body) {
    const std::uint8_t v = SixBitValue(static_cast<std::uint8_t>(ch));
    if (v == NOT_SIX_BIT) return refuse("a level text holds only the 64 characters of 6-bit text between its \"$\" signs");
    out.put(v, 6);
  }
  out.finish();
  // Drops the spare byte allocated above. The length follows the characters, not the original
  // stream: 8 bits travel as two characters, 12 bits, and return as two bytes, the second zero.
  stream.resize((body.size() * 6 + 7) / 8);
  return stream;
}

}  // namespace assets
