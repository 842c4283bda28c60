// Request targets: the two forms and the raw query.
#include "server/http/request_target.h"

#include <algorithm>
#include <cctype>

namespace server {
namespace {

// Turns a request target into a path and raw query parameters in one pass from left to right.
// ParseRequestTarget first cuts the absolute form down to what follows the host, so both forms
// then share the same path and query steps. Lookups scan the parameters in request order and stop
// at the first match. The case-blind comparison lowers just the target's side, so its prefix has
// to be given in lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(),
                    [](char p, char c) { return std::tolower(static_cast<unsigned char>(c)) == p; });
}

}  // namespace

// The pointer leads into params, so it dangles once the vector changes or the RequestTarget is
// gone.
const QueryParam* RequestTarget::find(std::string_view key) const {
  for (const QueryParam& p : params)
    if (p.key == key) return &p;
  return nullptr;
}

std::optional<std::string_view> RequestTarget::value(std::string_view key) const {
  const QueryParam* p = find(key);
  if (!p || !p->value) return std::nullopt;
  return std::string_view(*p->value);
}

std::optional<RequestTarget> ParseRequestTarget(std::string_view target) {
  if (starts_with_nocase(target, "http://")) {
    // Absolute form: the host (and port) end at the first "/", "?" or the end.
    target.remove_prefix(7);
    const std::size_t end = std::min(target.find_first_of("/?"), target.size());
    target.remove_prefix(end);
  } else if (target.empty() || target.front() != '/') {
    return std::nullopt;
  }

  RequestTarget t;
  const std::size_t q = target.find('?');
  t.path = std::string(q == std::string_view::npos ? target : target.substr(0, q));
  if (t.path.empty()) t.path = "/";
  if (t.path.find('\0') != std::string::npos) return std::nullopt;
  if (q == std::string_view::npos) return t;

  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view item = query.substr(0, amp);
    const std::size_t eq = item.find('=');
    QueryParam p;
    p.key = std::string(item.substr(0, eq));
    if (eq != std::string_view::npos) {
      // Must come before the cut at "&" is used: "A=1&DATA=x&y=z" gives A as "1" and DATA as
      // "x&y=z". A bare "DATA" without "=" is stored like other bare keys.
      if (p.key == DATA_KEY) {
        // The data bytes: everything after "DATA=", "&" and "=" included.
        p.value = std::string(query.substr(eq + 1));
        t.params.push_back(std::move(p));
        break;
      }
      p.value = std::string(item.substr(eq + 1));
    }
    // Drops the empty items that "&&" leaves, yet keeps "=x" as an empty key with a value.
    if (!p.key.empty() || p.value) t.params.push_back(std::move(p));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return t;
}

}  // namespace server
