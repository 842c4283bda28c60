// The session file-transfer protocol: a file travels to or from the web server as a series of
// short GET requests of the net client, one 2,048-byte part per request, inside a session the
// server numbers. The answers are searched for a status string between two markers; a fetched
// part's data follow the first marker. Both sessions open their own connection and report
// progress through the client's progress sink; the caller sets the client's procedures first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::uint32_t PART_SIZE = 2048;
inline constexpr std::string_view FAILED_SESSION = "0";

// The server the exchanges talk to: the settings file's `server` (HOST[:PORT]).
std::string ConfiguredServer();

// The status string of the last answer, also written to the boot log ("ss_string:").
std::string ReadStatusString();
// The offset in the last answer just past the start marker (where a fetched part's data begin).
std::uint32_t AnswerDataStart();

// Uploads `data` and returns the session ID, or "0" on failure. Progress runs 0, 5, 10, then after
// each full part 10 + (E − 10) × sent ÷ size, and E once the session is closed.
std::string UploadFile(std::span<const std::uint8_t> data, std::uint32_t end_percent);

// Downloads the file `file_id` into `destination` and returns the file ID, or "0" on failure;
// `size` receives the size the server announced. A size beyond the destination, a part without
// the start marker or too short for its bytes, and an ID that is not URL-safe fail the download.
std::string DownloadFile(std::string_view file_id, std::span<std::uint8_t> destination, std::uint32_t end_percent,
                         std::uint32_t& size);

}  // namespace net
