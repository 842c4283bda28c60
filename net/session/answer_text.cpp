// The answer readers.
#include "net/session/answer_text.h"

#include <algorithm>
#include <cctype>

namespace net {

std::optional<std::size_t> FindMarker(std::span<const std::uint8_t> answer, std::string_view marker) {
  const auto* begin = reinterpret_cast<const char*>(answer.data());
  // The view carries the answer's length, so zero bytes in the data do not end the search and it
  // cannot run past the end.
  const std::string_view text(begin, answer.size());
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

std::string StatusStringOf(std::span<const std::uint8_t> answer) {
  const auto start = FindMarker(answer, START_MARKER);
  const auto end = FindMarker(answer, END_MARKER);
  if (!start || !end) return {};
  // In "[[=-=]]###a1[[-=-]]" the start marker is at 0 and the end marker at 12, so from is 7 and
  // the 5 characters "###a1" are returned.
  const std::size_t from = *start + START_MARKER.size();
  if (*end <= from) return {};
  const std::size_t count = std::min(*end - from, STATUS_STRING_LIMIT);
  return std::string(reinterpret_cast<const char*>(answer.data()) + from, count);
}

bool BeginsWith(std::string_view status, std::string_view prefix) { return status.starts_with(prefix); }

std::uint32_t AnnouncedSize(std::string_view status) {
  if (status.size() <= 4) return 0;
  const std::string_view digits = status.substr(4);
  // The largest 32-bit number has ten digits, and ten digits cannot overflow the 64-bit sum.
  // Leading zeros count towards the ten.
  if (digits.size() > 10) return 0;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

bool UrlSafeId(std::string_view id) {
  if (id.empty()) return false;
  // The cast matters because isalnum is undefined for negative char values, which bytes above 127
  // can be.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '_' || c == '-';
  });
}

}  // namespace net
