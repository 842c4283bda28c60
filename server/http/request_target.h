// The request target of an HTTP request line, as the game's client and proxies send it: origin
// form ("/work/putfile.cgi?ID=…") or absolute form ("http://host/work/putfile.cgi?ID=…", what a
// client behind a proxy sends). The query is taken raw: the client appends its values and data
// bytes unescaped, so no "%" or "+" is decoded, and the data parameter (always the last one the
// client sends) runs to the end of the query whatever bytes it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct QueryParam {
  std::string key;
  std::optional<std::string> value;  // nullopt for a bare key ("?ID")
  bool operator==(const QueryParam&) const = default;
};

struct RequestTarget {
  std::string path;                // "/work/putfile.cgi": the scheme and host of absolute form removed
  std::vector<QueryParam> params;  // in request order
  bool operator==(const RequestTarget&) const = default;

  // The first parameter with this key.
  const QueryParam* find(std::string_view key) const;
  // Its value, or nullopt when the key is missing or bare.
  std::optional<std::string_view> value(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
};

// The key whose value swallows the rest of the query.
inline constexpr std::string_view DATA_KEY = "DATA";

// Splits a target. nullopt for a target that is neither form (empty, or not starting with "/" or
// "http://"), or whose path holds a NUL byte.
std::optional<RequestTarget> ParseRequestTarget(std::string_view target);

}  // namespace server
