// What a handler gives back, before the HTTP layer frames it: status code, content type, body and
// extra headers. The game's client reads none of the HTTP framing; it looks for its status string
// between two seven-byte markers, and takes a fetched part's data right after the first one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

inline constexpr std::string_view START_MARKER = "[[=-=]]";
inline constexpr std::string_view END_MARKER = "[[-=-]]";

struct Answer {
  int status = 200;
  std::string content_type = "text/plain";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// A protocol answer: the status string between the markers. Failures carry HTTP 200 as well when
// the request itself was understood: the client judges only the status string.
inline Answer StatusAnswer(std::string_view status, int http_status = 200) {
  Answer a;
  a.status = http_status;
  a.body.reserve(START_MARKER.size() + status.size() + END_MARKER.size());
  a.body.append(START_MARKER).append(status).append(END_MARKER);
  return a;
}

// A fetched part: its bytes right after the start marker, the end marker after them.
inline Answer PartAnswer(std::string_view bytes) { return StatusAnswer(bytes); }

inline Answer HtmlAnswer(std::string body, int http_status = 200) {
  Answer a;
  a.status = http_status;
  a.content_type = "text/html; charset=utf-8";
  a.body = std::move(body);
  return a;
}

inline Answer RedirectAnswer(std::string location) {
  Answer a;
  a.status = 303;
  a.headers.emplace_back("Location", std::move(location));
  return a;
}

}  // namespace server
