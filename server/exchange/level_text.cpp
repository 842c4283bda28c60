// Level texts: the 6-bit frame (the shared 6-bit code) around a packed send record.
#include "server/exchange/level_text.h"

#include <span>
#include <vector>

#include "assets/codec/six_bit.h"

namespace server {
namespace {

// Converts between level text and the send record. Decoding goes from the outside in: text length,
// frame, unpacking, record size, sender lines, pack fields. The first failure ends it with a
// reason, which refuse drops when why is null. Encoding packs and frames without checking.
std::optional<LevelUpload> refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<LevelUpload> DecodeLevelText(std::string_view text, std::string* why) {
  if (text.size() > LEVEL_TEXT_LIMIT) return refuse(why, "longer than any level text");
  std::string frame_why;
  const std::optional<std::vector<std::uint8_t>> packed = assets::LevelTextStream(text, &frame_why);
  if (!packed) {
    if (why) *why = frame_why;
    return std::nullopt;
  }
  std::vector<std::uint8_t> record;
  try {
    // The unpacker reports damage by throwing; catching it here makes bad input an ordinary
    // refusal.
    record = assets::UnpackBuffer(*packed, LEVEL_SEND_RECORD_SIZE);
  } catch (const assets::CodecError&) {
    return refuse(why, "the packed record is damaged or too large");
  }
  // The fixed offsets below rely on this exact size: the second sender line's 110 characters and
  // zero byte end at 27,652.
  if (record.size() != LEVEL_SEND_RECORD_SIZE) return refuse(why, "the record is not a level send record");

  LevelUpload up;
  std::string* lines[2] = {&up.sender1, &up.sender2};
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = SENDER_LINE_OFFSET[i];
    const std::size_t length = record[at];
    // A length byte can say 255, which from offset 27,540 would read past the end of the record.
    if (length > SENDER_LINE_MAX) return refuse(why, "a sender line longer than 110 characters");
    lines[i]->assign(reinterpret_cast<const char*>(record.data()) + at + 1, length);
  }
  up.pack = puzzle::ReadPackRecord(std::span(record).first(puzzle::PACK_RECORD_SIZE));
  if (up.pack.level_count > puzzle::PACK_LEVELS) return refuse(why, "more than 200 levels");
  if (up.pack.name.length > up.pack.name.chars.size()) return refuse(why, "a pack name longer than its field");
  // The sender lines are left out of the kept bytes, as they travel in sender1 and sender2.
  up.record.assign(reinterpret_cast<const char*>(record.data()), puzzle::PACK_RECORD_SIZE);
  return up;
}

std::string EncodeLevelText(std::string_view send_record) {
  return assets::LevelText(assets::PackBuffer(
      std::span(reinterpret_cast<const std::uint8_t*>(send_record.data()), send_record.size()),
      assets::EDITOR_PACK_LIMITS));
}

}  // namespace server
