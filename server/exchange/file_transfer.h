// The session file transfer: "/work/putfile.cgi" takes a file in parts of at most 2,048 bytes
// inside an upload session the server numbers; "/work/getfile.cgi" hands out a stored file the
// same way. Upload sessions live in the store, so any process of the site can serve any request
// of a session; downloads need no session at all, since the file ID names everything a part
// request needs.
#pragma once

#include <cstddef>

#include "server/exchange/level_text.h"
#include "server/http/answer.h"
#include "server/http/request_target.h"
#include "server/services.h"

namespace server {

inline constexpr std::size_t PART_SIZE = 2048;
// A session holds at most the larger of the two files that travel up: a demo or a level text.
inline constexpr std::size_t UPLOAD_LIMIT = DEMO_UPLOAD_LIMIT > LEVEL_TEXT_LIMIT ? DEMO_UPLOAD_LIMIT : LEVEL_TEXT_LIMIT;
// Seconds a session lives after its last request.
inline constexpr Seconds UPLOAD_LIFETIME = 900;
inline constexpr std::size_t MAX_OPEN_UPLOADS = 2000;
inline constexpr Seconds PURGE_INTERVAL = 60;

Answer PutFile(Services& s, const RequestTarget& t);
Answer GetFile(Services& s, const RequestTarget& t);

// A decimal number of at most nine digits, nothing else; nullopt otherwise.
std::optional<std::uint32_t> ParseDecimal(std::string_view text);

}  // namespace server
