// Level texts: the 6-bit frame around a packed send record.
#include "server/exchange/level_text.h"

#include <span>
#include <vector>

#include "game/puzzle/demo.h"

namespace server {
namespace {

int value_of(char ch) {
  const std::size_t v = puzzle::SIX_BIT_ALPHABET.find(ch);
  return v == std::string_view::npos ? -1 : static_cast<int>(v);
}

std::optional<LevelUpload> refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<LevelUpload> DecodeLevelText(std::string_view text, std::string* why) {
  if (text.size() > LEVEL_TEXT_LIMIT) return refuse(why, "longer than any level text");
  if (text.size() < 2 || text.front() != '$' || text.back() != '$') return refuse(why, "not framed by \"$\"");
  const std::string_view body = text.substr(1, text.size() - 2);
  std::vector<std::uint8_t> packed((body.size() * 6 + 7) / 8, 0);
  std::size_t bit = 0;
  for (char ch : body) {
    const int v = value_of(ch);
    if (v < 0) return refuse(why, "a character outside the 6-bit alphabet");
    for (int j = 0; j < 6; ++j, ++bit)
      if (v >> j & 1) packed[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
  }
  std::vector<std::uint8_t> record;
  try {
    record = assets::UnpackBuffer(packed, LEVEL_SEND_RECORD_SIZE);
  } catch (const assets::CodecError&) {
    return refuse(why, "the packed record is damaged or too large");
  }
  if (record.size() != LEVEL_SEND_RECORD_SIZE) return refuse(why, "the record is not a level send record");

  LevelUpload up;
  std::string* lines[2] = {&up.sender1, &up.sender2};
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = SENDER_LINE_OFFSET[i];
    const std::size_t length = record[at];
    if (length > SENDER_LINE_MAX) return refuse(why, "a sender line longer than 110 characters");
    lines[i]->assign(reinterpret_cast<const char*>(record.data()) + at + 1, length);
  }
  up.pack = puzzle::ReadPackRecord(std::span(record).first(puzzle::PACK_RECORD_SIZE));
  if (up.pack.level_count > puzzle::PACK_LEVELS) return refuse(why, "more than 200 levels");
  if (up.pack.name.length > up.pack.name.chars.size()) return refuse(why, "a pack name longer than its field");
  up.record.assign(reinterpret_cast<const char*>(record.data()), puzzle::PACK_RECORD_SIZE);
  return up;
}

std::string EncodeLevelText(std::string_view send_record) {
  const assets::PackCursor cursor = assets::PackBuffer(
      std::span(reinterpret_cast<const std::uint8_t*>(send_record.data()), send_record.size()),
      assets::EDITOR_PACK_LIMITS);
  // Every bit the packer wrote, the partly filled last byte's included.
  const std::size_t bits = static_cast<std::size_t>(cursor.byte_index) * 8 + cursor.bit_index;
  std::string text = "$";
  for (std::size_t bit = 0; bit < bits; bit += 6) {
    int v = 0;
    for (int j = 0; j < 6; ++j) {
      const std::size_t b = bit + j;
      if (b / 8 < cursor.buffer.size() && (cursor.buffer[b / 8] >> (b % 8) & 1)) v |= 1 << j;
    }
    text.push_back(puzzle::SIX_BIT_ALPHABET[static_cast<std::size_t>(v)]);
  }
  text.push_back('$');
  return text;
}

}  // namespace server
