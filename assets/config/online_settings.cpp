// The online settings file: a reader that trusts nothing in it and never ends the program, since
// a broken settings file must not keep the player from the game.
#include "assets/config/online_settings.h"

#include <cctype>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"

namespace assets {

namespace {

// Narrows the view from both ends without copying, so the result still points into the caller's
// text. Only the back drops "\r", which is how a CR LF line loses its CR; an all-blank line comes
// back empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool same_key(std::string_view a, std::string_view b) {
  // Checked first so that one index can serve both views in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool host_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

}  // namespace

std::optional<ServerAddress> SplitServerAddress(std::string_view text) {
  const std::size_t colon = text.find(':');
  // Without a colon the position is npos, and substr then takes the whole text as the host.
  const std::string_view host = text.substr(0, colon);
  if (host.empty() || host.size() > 253) return std::nullopt;
  for (char c : host)
    if (!host_char(c)) return std::nullopt;
  ServerAddress address{std::string(host), 80};
  if (colon == std::string_view::npos) return address;
  const std::string_view port = text.substr(colon + 1);
  // At most five digits keep the value at 99999 or below, so it cannot overflow before the range
  // check. "host:" is refused here instead of getting port 80, and a second colon fails the digit
  // test below.
  if (port.empty() || port.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  address.port = static_cast<std::uint16_t>(value);
  return address;
}

OnlineSettings ParseOnlineSettings(std::string_view text) {
  OnlineSettings settings;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // The last line may lack its LF. Then everything left is removed, because npos + 1 wraps to 0
    // and the loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines and comments are skipped, so problems carry the line number an
    // editor shows.
    ++number;
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    // The first "=" divides the line, so "proxy=http=HOST:PORT" keeps "http=HOST:PORT" as its
    // value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      settings.problems.push_back(where + "no \"=\" in it");
      continue;
    }
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = trim(line.substr(equals + 1));
    if (same_key(key, "server")) {
      // The split only tests the value; the text itself is stored. A later server line overrides
      // an earlier one, even when the later one is bad.
      if (SplitServerAddress(value)) {
        settings.server = std::string(value);
      } else {
        settings.server.clear();
        settings.problems.push_back(where + "the server is not HOST or HOST:PORT (port 1 to 65535)");
      }
    } else if (same_key(key, "proxy")) {
      // The client parses any text safely (its host is only ever resolved), so the value is
      // kept as written, cut as the 255-byte buffer of the system's own setting cuts it.
      settings.proxy = std::string(value.substr(0, PROXY_VALUE_LIMIT));
    } else {
      settings.problems.push_back(where + "unknown setting \"" + std::string(key.substr(0, 40)) + "\"");
    }
  }
  return settings;
}

OnlineSettings ReadOnlineSettings() {
  try {
    if (!file_exists(ONLINE_SETTINGS_FILE)) return {};
    const auto bytes = read_game_file(ONLINE_SETTINGS_FILE, ONLINE_SETTINGS_LIMIT);
    return ParseOnlineSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const IoError& e) {
    // A fresh object still names the default server, unlike a bad server line, which leaves it
    // empty.
    OnlineSettings settings;
    settings.problems.push_back(io_error_message(e));
    return settings;
  }
}

}  // namespace assets
