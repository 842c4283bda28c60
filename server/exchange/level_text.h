// The level text the editor uploads: "$", the packed level send record as 6-bit characters (the
// packed stream's bits read least significant first, six to a character), "$". Decoding checks
// everything: the frame, the alphabet, the packed stream, the record's size and its sender lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "assets/codec/codec.h"
#include "game/puzzle/pack_record.h"

namespace server {

// The send record: the pack record, then two sender lines of a length byte and 110 characters,
// each followed by a zero byte.
inline constexpr std::size_t LEVEL_SEND_RECORD_SIZE = 27652;
inline constexpr std::size_t SENDER_LINE_OFFSET[2] = {27428, 27540};
inline constexpr std::size_t SENDER_LINE_MAX = 110;

// The longest level text there can be: the packer writes into a buffer of
// GAME_PACK_LIMITS.buffer_size bytes (the editor's is the same size), and every 6 bits of it take
// one character, plus the two "$".
inline constexpr std::size_t LEVEL_TEXT_LIMIT = 2 + (assets::GAME_PACK_LIMITS.buffer_size * 8 + 5) / 6;

struct LevelUpload {
  std::string record;  // the pack record's 27,428 bytes as sent
  puzzle::PackRecord pack;
  std::string sender1, sender2;
};

// The upload of a level text, or nullopt with the reason in `why`.
std::optional<LevelUpload> DecodeLevelText(std::string_view text, std::string* why = nullptr);

// The level text of a send record (the editor's encoding), for tests and tools.
std::string EncodeLevelText(std::string_view send_record);

}  // namespace server
