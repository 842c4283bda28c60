// Reading the server's answers: the status string between the two markers, the start of a
// fetched part's data, the size an opening download announces, and which IDs may travel back in
// a request. Pure functions over the raw answer bytes, bounded by the answer's length, so they
// can be fuzzed and tested without a server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::string_view START_MARKER = "[[=-=]]";
inline constexpr std::string_view END_MARKER = "[[-=-]]";
inline constexpr std::size_t STATUS_STRING_LIMIT = 255;

// The first position where the marker lies whole inside the answer.
std::optional<std::size_t> FindMarker(std::span<const std::uint8_t> answer, std::string_view marker);

// The characters between the first start marker and the first end marker (both searched from the
// answer's start), at most 255; empty when either is missing or the end comes first.
std::string StatusStringOf(std::span<const std::uint8_t> answer);

// Status strings are compared by their leading characters.
bool BeginsWith(std::string_view status, std::string_view prefix);

// The decimal number from the status string's fifth character on ("####2500" → 2500); 0 when the
// rest is not a decimal number that fits 32 bits.
std::uint32_t AnnouncedSize(std::string_view status);

// A session or file ID the server gave may go back into a request only when it is letters,
// digits, ".", ",", "_" and "-", and not empty: nothing the server sends can change a request.
bool UrlSafeId(std::string_view id);

}  // namespace net
