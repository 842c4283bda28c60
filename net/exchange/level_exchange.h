// The editor's level exchange: the user's whole level set with two lines of sender text, packed
// and written as 6-bit text between "$" signs, uploaded in a session and handed to the server's
// level store. It runs on the transfer screen (with the title "SEND LEVELS") inside the send
// form's key handler and returns with the screen waiting for a key (TransferEndAction then goes
// back to the editor's main menu).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/puzzle/pack_record.h"

namespace net {

inline constexpr std::size_t LEVEL_SEND_RECORD_SIZE = 27652;
inline constexpr std::size_t SENDER_LINE_LIMIT = 110;

// The 27,652 bytes sent: the pack record, then each sender line as a length byte and 110
// characters (zero-padded, cut at 110) followed by a zero byte.
std::vector<std::uint8_t> LevelSendRecord(const puzzle::PackRecord& pack, std::string_view sender_line1,
                                          std::string_view sender_line2);

// pack: the editor's user pack as it stood when the send form was opened.
void SendLevels(const puzzle::PackRecord& pack, std::string_view sender_line1, std::string_view sender_line2);

}  // namespace net
