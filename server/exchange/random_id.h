// Unpredictable identifiers for upload sessions and stored files: 22 characters of 0-9, a-z and
// A-Z (about 131 bits) drawn from the kernel's random source, so that nobody can guess another
// player's session or enumerate the stored files. The characters are safe in a URL unescaped,
// as the client sends them.
#pragma once

#include <string>

namespace server {

inline constexpr std::size_t RANDOM_ID_LENGTH = 22;

std::string RandomId();

// True when `id` is made only of the characters RandomId uses, and is 1 … 64 long.
bool IsIdText(std::string_view id);

}  // namespace server
