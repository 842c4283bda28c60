// Masks upload session IDs in the boot log's traces.
#include "net/client/trace_redaction.h"

namespace net {

namespace {

constexpr std::string_view UPLOAD_PATH = "/work/putfile.cgi";

// A session ID ends where the query's next key, a marker, a line end or the text ends.
bool ends_id(char c) { return c == '&' || c == '[' || c == '\r' || c == '\n' || c == '\0'; }

void mask_from(std::string& text, std::size_t at) {
  for (; at < text.size() && !ends_id(text[at]); ++at) text[at] = '*';
}

}  // namespace

std::string RedactSessionIds(std::string_view path, std::string_view text) {
  std::string traced(text);
  if (path != UPLOAD_PATH) return traced;
  // The query's session value: "?ID=<id>&...".
  for (std::size_t at = traced.find("ID="); at != std::string::npos; at = traced.find("ID=", at + 3)) {
    const bool key_starts = at == 0 || traced[at - 1] == '?' || traced[at - 1] == '&';
    if (key_starts) mask_from(traced, at + 3);
  }
  // The opening answer's status "###<id>"; "####..." are results, not IDs.
  for (std::size_t at = traced.find("###"); at != std::string::npos; at = traced.find("###", at + 1)) {
    const bool longer_run = (at > 0 && traced[at - 1] == '#') || (at + 3 < traced.size() && traced[at + 3] == '#');
    if (!longer_run) mask_from(traced, at + 3);
  }
  return traced;
}

}  // namespace net
