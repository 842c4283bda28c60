// Form decoding.
#include "server/pages/form.h"

namespace server {
namespace {

// Decodes a posted form body into a map of fields. ParseForm cuts the body at "&" and each item at
// its first "=", then passes both halves through decode, which relies on hex returning -1 for a
// character that is no hex digit.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      // "%4A" gives 4 * 16 + 10 = 74, the letter "J".
      out.push_back(static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> ParseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view item = body.substr(0, amp);
    const std::size_t eq = item.find('=');
    // Decoding follows the splitting, so an escaped "%26" or "%3D" ends up as text and does not
    // separate fields.
    std::string key = decode(item.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : decode(item.substr(eq + 1));
    fields.emplace(std::move(key), std::move(value));  // the first of repeated keys counts
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return fields;
}

}  // namespace server
