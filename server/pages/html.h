// The pages' common parts: escaping every text that came from outside (player names, sender
// lines, messages), dates, and the frame every page shares (its title, the navigation between
// the five pages and a little CSS). The pages need no scripts.
#pragma once

#include <string>
#include <string_view>

#include "server/store/store.h"

namespace server {

// Text for HTML: "&", "<", ">", '"' and "'" as entities; valid UTF-8 as it is; any other byte
// (names from the game are single-byte text) as the numeric reference of the Latin-1 character;
// control characters as U+FFFD, except that a line end becomes "<br>" when `line_breaks`.
std::string Escape(std::string_view text, bool line_breaks = false);

// "2025-06-01 14:03 UTC"
std::string FormatTime(Seconds t);

// A whole page: title, navigation, then `body` (already HTML).
std::string Page(std::string_view title, std::string_view body);

}  // namespace server
