// The addresses the launcher gives the desktop's opener: the user's manual beside the programs,
// and the pages of the web server the online setting names ("Data\online.cfg"), so the pages and
// the game's exchanges always go to the same server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

inline constexpr std::string_view README_FILE = "docs/readme.html";

// The file:// address of a game-folder file, its path percent-encoded where a URL needs it.
std::string FileAddress(std::string_view name);

// "http://" + the configured server + the page's path; none when the setting names no usable
// server (then nothing is opened).
std::optional<std::string> PageAddress(std::string_view page);

}  // namespace launcher
