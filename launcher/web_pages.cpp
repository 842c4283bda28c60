// Building the opener's addresses.
#include "launcher/web_pages.h"

#include <cstdio>
#include <filesystem>

#include "assets/config/online_settings.h"
#include "assets/files/game_folder.h"

namespace launcher {

namespace {

// The ranges are spelled out so that the result does not depend on the locale. The slash passes
// unescaped because it separates the folders.
bool plain_in_path(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string FileAddress(std::string_view name) {
  const std::string path = std::filesystem::absolute(assets::resolve_name(name)).lexically_normal().string();
  std::string address = "file://";
  // Read as unsigned char so that bytes above 127 give two hex digits and fit the four-character
  // buffer; a space becomes %20.
  for (unsigned char c : path) {
    if (plain_in_path(c)) {
      address += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      address += escaped;
    }
  }
  return address;
}

std::optional<std::string> PageAddress(std::string_view page) {
  const assets::OnlineSettings settings = assets::ReadOnlineSettings();
  for (const std::string& problem : settings.problems) std::fprintf(stderr, "Tumblix: online settings: %s\n", problem.c_str());
  // The split only checks the setting. The address is built from its full text, so a port given
  // there is kept.
  if (settings.server.empty() || !assets::SplitServerAddress(settings.server)) return std::nullopt;
  return "http://" + settings.server + std::string(page);
}

}  // namespace launcher
